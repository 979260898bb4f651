/*
 * Times one burst from an anchor and a count of sent bytes; the idle test and the allowance both
 * compare elapsed time at the baud rate against the bytes already written.
 */
#include "linepacer.h"

#include <algorithm>

LinePacer::LinePacer(int baud, int bitsPerByte)
    : m_baud(std::max(1, baud)), m_bitsPerByte(std::max(1, bitsPerByte))
{}

// Idle once the last byte has left; a clock that went back counts as idle too.
bool LinePacer::idleAt(qint64 nowMs) const
{
    return m_anchorMs < 0 || nowMs < m_anchorMs ||
           (nowMs - m_anchorMs) * m_baud >= m_sent * qint64(m_bitsPerByte) * 1000;
}

void LinePacer::begin(qint64 nowMs)
{
    if (idleAt(nowMs)) {
        m_anchorMs = nowMs;
        m_sent = 0;
    }
}

qint64 LinePacer::allowance(qint64 nowMs)
{
    if (m_anchorMs < 0 || nowMs < m_anchorMs) {
        m_anchorMs = nowMs;
        m_sent = 0;
    }
    // The +1 lets the first byte start at once: at 4800 baud with 10 bits a byte, 0 ms allows 1
    // byte and 10 ms allows 5.
    const qint64 started = (nowMs - m_anchorMs) * m_baud / (qint64(m_bitsPerByte) * 1000) + 1;
    return std::max<qint64>(0, started - m_sent);
}

void LinePacer::reset()
{
    m_anchorMs = -1;
    m_sent = 0;
}

qint64 LinePacer::durationMs(qint64 bytes) const
{
    const qint64 bitMs = bytes * m_bitsPerByte * 1000;
    return (bitMs + m_baud - 1) / m_baud;
}
