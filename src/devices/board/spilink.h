// The seam between the SPI extension and the link it sits on: the spidev node on the board,
// or a simulated board in tests and the demo.
#pragma once

#include <QByteArray>
#include <QtGlobal>

enum class SpiSetting
{
    Mode,
    BitsPerWord, // 0 means the driver's default of 8
    MaxSpeedHz,
};

class SpiLink
{
public:
    virtual ~SpiLink() = default;

    // A descriptor for the link, -1 when it cannot be opened.
    virtual int openLink() = 0;
    virtual void closeLink(int fd) = 0;
    // With `write` the setting takes `value`; without, `value` receives the current setting.
    virtual bool configure(int fd, SpiSetting setting, bool write, quint32& value) = 0;
    // One full-duplex transfer: as many bytes come back in `rx` as `tx` sends. Returns 0, or
    // the errno value of a failed transfer.
    virtual int exchange(int fd, const QByteArray& tx, QByteArray& rx, quint32 speedHz,
                         quint8 bitsPerWord) = 0;

    // The link that an extension built without one uses: the board's, unless the program hands
    // in another before it builds it (nullptr goes back to the board's).
    static SpiLink* instance();
    static void setInstance(SpiLink* link);
};
