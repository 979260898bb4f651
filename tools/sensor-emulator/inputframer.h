// Cuts what the unit sends to the sensor into the pieces the sensor acts on: sentence
// lines, the three-byte control sequences ("$", 0x13 / 0x11 / 0x14, "$"), firmware frames
// ("$PTRVFIRM" ... 0x13 0x10) and the noise between them.
#pragma once

#include <QByteArray>
#include <QList>

class InputFramer
{
public:
    enum class Kind
    {
        Line,     // "$" ... line feed
        Control,  // "$", one control byte, "$"
        Firmware, // "$PTRVFIRM", payload, 0x13 0x10
        Noise,    // bytes outside any frame
        Broken,   // a frame cut short by the next "$", or longer than any the sensor takes
    };
    struct Frame
    {
        Kind kind;
        QByteArray bytes;
    };

    static constexpr char MUTE = 0x13;
    static constexpr char UNMUTE = 0x11;
    static constexpr char SYNC = 0x14;
    // Longer than any NMEA line (82) with room for sloppy senders.
    static constexpr int MAX_LINE = 160;
    static constexpr int MAX_FIRMWARE_FRAME = 300;

    // Every frame the bytes complete, in order; a partial frame waits for the next call.
    QList<Frame> feed(const QByteArray& bytes);
    QByteArray pending() const { return m_pending; }
    void clear() { m_pending.clear(); }

    static const QByteArray& firmwareHeader();
    static const QByteArray& reloadFrame();

private:
    // Takes one frame off the front of m_pending; false when it needs more bytes.
    bool takeFrame(QList<Frame>& frames);
    void take(QList<Frame>& frames, Kind kind, qsizetype length);

    QByteArray m_pending;
};
