/*
 * Keeps the unconsumed input in m_pending across feed calls and peels frames off its front one at
 * a time. takeFrame decides from the first bytes which kind the next frame is, and take copies it
 * out and drops it from the buffer. A frame whose end has not yet arrived stays in the buffer
 * until more bytes come.
 */
#include "inputframer.h"

const QByteArray& InputFramer::firmwareHeader()
{
    static const QByteArray header("$PTRVFIRM");
    return header;
}

const QByteArray& InputFramer::reloadFrame()
{
    // Built once on first use: the firmware header followed by three bytes, the last two of which
    // are the 0x13 0x10 trailer.
    static const QByteArray frame = firmwareHeader() + QByteArray("\x00\x13\x10", 3);
    return frame;
}

QList<InputFramer::Frame> InputFramer::feed(const QByteArray& bytes)
{
    m_pending.append(bytes);
    QList<Frame> frames;
    // takeFrame reads the first byte without checking, so the emptiness test has to come first; a
    // false return means the front frame is still incomplete.
    while (!m_pending.isEmpty() && takeFrame(frames)) {
    }
    return frames;
}

void InputFramer::take(QList<Frame>& frames, Kind kind, qsizetype length)
{
    frames.append(Frame{kind, m_pending.left(length)});
    m_pending.remove(0, length);
}

bool InputFramer::takeFrame(QList<Frame>& frames)
{
    if (m_pending.at(0) != '$') {
        const qsizetype start = m_pending.indexOf('$');
        take(frames, Kind::Noise, start < 0 ? m_pending.size() : start);
        return true;
    }
    if (m_pending.size() < 2)
        return false;

    const char second = m_pending.at(1);
    if (second == MUTE || second == UNMUTE || second == SYNC) {
        if (m_pending.size() < 3)
            return false;
        // Only "$", control, "$" is a Control frame. Otherwise just the first two bytes go out as
        // Noise, so the third byte is looked at again: "$", 0x13, "X" gives Noise "$", 0x13, and
        // then "X" starts the next frame.
        take(frames, m_pending.at(2) == '$' ? Kind::Control : Kind::Noise, m_pending.at(2) == '$' ? 3 : 2);
        return true;
    }

    // The reload frame carries 0x13 too, but never right after the "$": it is told apart
    // by its header, which has to be waited for when it arrives in pieces.
    const QByteArray& header = firmwareHeader();
    if (header.startsWith(m_pending.left(header.size()))) {
        if (m_pending.size() < header.size())
            return false;
        // The search starts one past the header, so at least one payload byte comes before the
        // trailer. For the reload frame the trailer sits at index 10, which makes a Firmware frame
        // of 12 bytes.
        const qsizetype trailer = m_pending.indexOf(QByteArray("\x13\x10", 2), header.size() + 1);
        const qsizetype nextStart = m_pending.indexOf('$', header.size());
        if (trailer >= 0 && (nextStart < 0 || nextStart > trailer)) {
            take(frames, Kind::Firmware, trailer + 2);
            return true;
        }
        if (nextStart >= 0) {
            take(frames, Kind::Broken, nextStart);
            return true;
        }
        if (m_pending.size() > MAX_FIRMWARE_FRAME) {
            take(frames, Kind::Broken, m_pending.size());
            return true;
        }
        return false;
    }

    const qsizetype end = m_pending.indexOf('\n');
    const qsizetype nextStart = m_pending.indexOf('$', 1);
    if (nextStart >= 0 && (end < 0 || nextStart < end)) {
        take(frames, Kind::Broken, nextStart);
        return true;
    }
    if (end >= 0) {
        take(frames, end + 1 > MAX_LINE ? Kind::Broken : Kind::Line, end + 1);
        return true;
    }
    if (m_pending.size() > MAX_LINE) {
        take(frames, Kind::Broken, m_pending.size());
        return true;
    }
    return false;
}
