/*
 * Drives the extension over an SpiLink. init opens the link, then writes and reads back the mode,
 * word size and speed. sendCommand fills a 50-byte frame with a command, a sub-command and up to
 * 48 data bytes, and swaps it full-duplex for the reply in bufRec. getRV1Speed sends the speed
 * command and decodes the reply only when byte 26 holds the marker, storing the values the getters
 * return. sendSync and setTripTotal send extension sub-commands. Every command goes through
 * sendCommand, so each fails until init has succeeded.
 */
#include "spiextension.h"

#include "logger.h"

#include <QLoggingCategory>
#include <QtEndian>
#include <chrono>
#include <cmath>
#include <cstring>

Q_LOGGING_CATEGORY(lcSpiExtension, "devices.spiextension")

namespace {
constexpr char SpeedCommand = 0x4B;
constexpr char ExtensionCommand = 0x21;
constexpr char SyncSub = 1;
constexpr char TripTotalSub = 2;
constexpr int ReplyMarkerIndex = 26;
constexpr unsigned char ReplyMarker = 0xAA;
// The speed word carries this value when the RV1 has no speed; getRV1Speed then keeps the previous
// speed.
constexpr qint32 NotAvailable = -9999;
// Bits per word sent with each transfer, whatever init read back into nSpiBitesPrWord.
constexpr quint8 TransferBits = 8;

// Reads four bytes at index as a signed little-endian word without a bounds check, so index + 4
// must stay within FrameSize; the largest index used, 22, ends just before the marker at 26.
qint32 littleEndianAt(const unsigned char* buffer, int index)
{
    return qFromLittleEndian<qint32>(buffer + index);
}

// Hundredths in 24 bits: a distance that does not fit (negative, not a number, beyond
// 167772.15) is held at the nearest end rather than wrapped.
quint32 hundredths24(float value)
{
    // Rounds half away from zero: 1.25 becomes 125.
    const double scaled = std::round(static_cast<double>(value) * 100.0);
    // Written as "not greater than zero" so that NaN, for which every comparison is false, also
    // lands here.
    if (!(scaled > 0.0))
        return 0;
    // 0xFFFFFF hundredths is 167772.15, the most three bytes hold; infinity clamps here too.
    if (scaled > 0xFFFFFF)
        return 0xFFFFFF;
    return static_cast<quint32>(scaled);
}

// Most significant byte first: 1235 (0x0004D3) goes out as 0x00, 0x04, 0xD3.
void putBigEndian24(char* out, quint32 value)
{
    out[0] = static_cast<char>((value >> 16) & 0xFF);
    out[1] = static_cast<char>((value >> 8) & 0xFF);
    out[2] = static_cast<char>(value & 0xFF);
}

// Six significant digits in the shorter of fixed or exponent form, so 12.5 prints as "12.5".
QString number(float value)
{
    return QString::number(value, 'g', 6);
}
} // namespace

// A null link falls back to SpiLink::instance(), read once here, so a later setInstance does not
// change an extension that is already built.
SpiExtension::SpiExtension(SpiLink* link) : m_link(link ? link : SpiLink::instance()) {}

SpiExtension::~SpiExtension()
{
    closeLink();
}

bool SpiExtension::init()
{
    // Closing first lets init be repeated without leaving the previous descriptor open.
    closeLink();
    fd = m_link->openLink();
    if (fd < 0) {
        // Any negative result is normalised to -1, which isOpen and closeLink treat as closed.
        fd = -1;
        Logger::instance()->append(QStringLiteral("Error init SPI"), LOG_ERROR);
        return false;
    }
    struct Step
    {
        SpiSetting setting;
        int* field;
    };
    // The order here fixes the error numbers: if writing the speed fails, failed = 2*2+1 = 5; if
    // reading it back fails, failed = 6.
    const Step steps[] = {
        {SpiSetting::Mode, &nSpiMode},
        {SpiSetting::BitsPerWord, &nSpiBitesPrWord},
        {SpiSetting::MaxSpeedHz, &nSpiSpeed},
    };
    // Each setting is written, then read back: failures are numbered 1 to 6 in that order.
    for (int i = 0; i < 3; ++i) {
        // value goes in holding the field's setting and comes out of the read-back holding what
        // the driver reports; that value is then stored back into the field.
        quint32 value = static_cast<quint32>(*steps[i].field);
        int failed = 0;
        if (!m_link->configure(fd, steps[i].setting, true, value))
            failed = 2 * i + 1;
        else if (!m_link->configure(fd, steps[i].setting, false, value))
            failed = 2 * i + 2;
        if (failed != 0) {
            Logger::instance()->append(QStringLiteral("Error %1 SPI_IOC_MESSAGE").arg(failed), LOG_ERROR);
            // A link that is not configured stays closed: commands then fail cleanly.
            closeLink();
            return false;
        }
        *steps[i].field = static_cast<int>(value);
    }
    return true;
}

bool SpiExtension::sendCommand(char command, char sub, const char* data, int length)
{
    // With no open link this returns before clearing anything, so bufRec still holds the last
    // reply.
    if (fd < 0)
        return false;
    // Both frames are cleared each time, so unused payload goes out as zero and a short reply
    // leaves zeros behind rather than bytes of the previous reply.
    std::memset(bufRec, 0, sizeof bufRec);
    std::memset(bufSend, 0, sizeof bufSend);
    bufSend[0] = static_cast<unsigned char>(command);
    bufSend[1] = static_cast<unsigned char>(sub);
    // Data is cut to the 48 bytes after the command and sub-command; null data or a negative
    // length sends none.
    const int n = data ? qBound(0, length, FrameSize - 2) : 0;
    if (n > 0)
        std::memcpy(bufSend + 2, data, static_cast<size_t>(n));

    const QByteArray tx(reinterpret_cast<const char*>(bufSend), FrameSize);
    QByteArray rx;
    // The transfer speed is fixed at 1 MHz here, not taken from nSpiSpeed.
    const int error = m_link->exchange(fd, tx, rx, 1000000, TransferBits);
    if (error != 0) {
        Logger::instance()->append(QStringLiteral("Error SPI_IOC_MESSAGE. errno: ") +
                                       QString::fromLocal8Bit(std::strerror(error)),
                                   LOG_ERROR);
        return false;
    }
    // At most FrameSize bytes are copied; a shorter rx leaves the rest of bufRec zero.
    std::memcpy(bufRec, rx.constData(), static_cast<size_t>(qMin<qsizetype>(rx.size(), FrameSize)));
    return true;
}

bool SpiExtension::getRV1Speed()
{
    if (!sendCommand(SpeedCommand, 0, nullptr, 0))
        return false;
    // Without the marker nothing is stored and acceptedReplies does not grow, so the getters keep
    // the last accepted reply.
    if (bufRec[ReplyMarkerIndex] != ReplyMarker)
        return false;

    // Bytes 8 and 13 are status bytes of the extension and are not evaluated.
    const qint32 speed = littleEndianAt(bufRec, 0);
    // Layout: speed at 0, forward beam at 4, aft beam at 9, distance since reset at 14, total at
    // 18, temperature at 22. Speed, beams and temperature are in tenths and distances in
    // hundredths; for example, speed bytes 0x7B 0 0 0 give 123, stored as 12.3.
    const qint32 forward = littleEndianAt(bufRec, 4);
    const qint32 aft = littleEndianAt(bufRec, 9);
    const qint32 sinceReset = littleEndianAt(bufRec, 14);
    const qint32 total = littleEndianAt(bufRec, 18);
    const qint32 temperature = littleEndianAt(bufRec, 22);

    // A speed of -9999 clears the flag and leaves speedToWater_RV1 at its previous value.
    speedToWater_RV1Available = speed != NotAvailable;
    if (speedToWater_RV1Available)
        speedToWater_RV1 = static_cast<float>(speed) / 10.0f;
    // Distances are divided in double precision: 12345 hundredths gives 123.45.
    totalCumulativeWaterDistanceRV1 = total / 100.0;
    waterDistanceSinceResetRV1 = sinceReset / 100.0;
    forwardBeamRV1 = static_cast<float>(forward) / 10.0f;
    aftBeamRV1 = static_cast<float>(aft) / 10.0f;
    temperatureRV1 = static_cast<float>(temperature) / 10.0f;
    // Counted only after every field has been stored.
    ++acceptedReplies;

    // The log uses the raw speed, so a missing speed shows as -999.9 here while the stored speed
    // stays unchanged.
    const QString text = QStringLiteral("RV1: ") + number(static_cast<float>(speed) / 10.0f) +
                         QStringLiteral(", FWD: ") + number(forwardBeamRV1) + QStringLiteral(", AFT: ") +
                         number(aftBeamRV1) + QStringLiteral(", TEMP: ") + number(temperatureRV1);
    Logger::instance()->append(text, LOG_INFO);
    qCDebug(lcSpiExtension).noquote() << text;
    return true;
}

bool SpiExtension::sendSync()
{
    Logger::instance()->append(QStringLiteral("**SYNC to RV1***"), LOG_INFO);
    return sendCommand(ExtensionCommand, SyncSub, nullptr, 0);
}

bool SpiExtension::setTripTotal(float trip, float total)
{
    Logger::instance()->append(QStringLiteral("*****************TRIP RESET<*******************"), LOG_INFO);
    // Six payload bytes: trip, then total, each three bytes big-endian; a trip of 1.25 becomes 125
    // and goes out as 00 00 7D.
    char data[6];
    putBigEndian24(data, hundredths24(trip));
    putBigEndian24(data + 3, hundredths24(total));
    return sendCommand(ExtensionCommand, TripTotalSub, data, int(sizeof data));
}

void SpiExtension::delay(long long nanoseconds)
{
    // A busy wait: the pauses on the link are far shorter than a scheduler time slice.
    const auto end = std::chrono::steady_clock::now() + std::chrono::nanoseconds(nanoseconds);
    // Blocks the calling thread for the whole interval; zero or a negative value returns at once.
    while (std::chrono::steady_clock::now() < end) {
    }
}

void SpiExtension::closeLink()
{
    // fd is reset even when already closed, so init followed by the destructor closes the
    // descriptor only once.
    if (fd >= 0)
        m_link->closeLink(fd);
    fd = -1;
}
