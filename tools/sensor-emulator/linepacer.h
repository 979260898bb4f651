// The pace of a UART: how many bytes a line at a given rate can have put on the wire by a
// given time. A pseudo-terminal has no rate, so the emulator asks this before every write.
#pragma once

#include <QtGlobal>

class LinePacer
{
public:
    // 8N1 framing: a start bit, eight data bits and a stop bit per byte.
    explicit LinePacer(int baud, int bitsPerByte = 10);

    // Data is waiting again after none was: a line that has fallen idle starts afresh
    // at `nowMs` and banks no credit for the time it stood still.
    void begin(qint64 nowMs);
    // Bytes that may be written at `nowMs`: those whose transmission would have begun by
    // then, counting from the start of the burst.
    qint64 allowance(qint64 nowMs);
    void consume(qint64 bytes) { m_sent += bytes; }
    void reset();
    // Milliseconds the line needs for `bytes`, rounded up.
    qint64 durationMs(qint64 bytes) const;
    int baud() const { return m_baud; }

private:
    bool idleAt(qint64 nowMs) const;

    int m_baud;
    int m_bitsPerByte;
    qint64 m_anchorMs = -1;
    qint64 m_sent = 0;
};
