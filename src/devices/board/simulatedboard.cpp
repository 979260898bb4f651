/*
 * Simulates the board's I2C devices and the RV1 SPI extension in memory, answering through the
 * I2cBus and SpiLink interfaces the way the kernel drivers would. Every public entry point takes
 * m_lock. The bus and link entry points first call refreshLocked, which stats the JSON file and
 * reloads it only when its time, size or inode changed. transfer turns each SMBus-style request
 * into the raw bytes on the wire and hands them to wireWrite and wireRead, which keep a register
 * pointer per device as the chips do. ADC configuration, EEPROM, switch, LED and SPI writes are
 * kept in lists for tests and appended to a log file. Bus and link handles come from one counter
 * that starts at 1000.
 */
#include "simulatedboard.h"

#include "simulatedgpiotree.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QtEndian>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcSimulatedBoard, "devices.simulatedboard")

namespace {
// I2C addresses of the simulated devices; deviceAt finds them through Devices, so any other
// address is reported as not present.
constexpr int AdcAddress = 0x20;
constexpr int TemperatureAddress = 0x48;
constexpr int EepromAddress = 0x50;
constexpr int SwitchAddress = 0x71;
constexpr int LedAddress = 0x3B;

// Compared against the low four bits of the ADC pointer byte, so a pointer of 0x12 selects the
// configuration register as well as 0x02.
constexpr quint8 AdcConfigurationRegister = 0x02;
// Unlike the register selection, this is compared against the whole pointer byte; after it, reads
// return conversion results.
constexpr quint8 AdcSequenceCommand = 0x70;
// Bus writes at or above this address are dropped in wireWrite; setEepromBytes and loadLocked
// still write here directly.
constexpr int EepromIdStart = 0xFA; // factory-programmed, write-protected
constexpr quint8 LedOutputPort = 1;
// Length of the reply that rv1Frame builds; exchange cuts it to a shorter request or pads it with
// zeros for a longer one.
constexpr int SpiFrameSize = 50;

// Ties each device to the name used in the "absent" JSON list and to its I2C address; the RV1
// extension sits on SPI and has -1 here.
struct DeviceName
{
    SimulatedBoard::Device device;
    const char* name;
    int address;
};

constexpr DeviceName Devices[] = {
    {SimulatedBoard::Adc, "adc", AdcAddress},
    {SimulatedBoard::TemperatureSensor, "temperature", TemperatureAddress},
    {SimulatedBoard::IdEeprom, "eeprom", EepromAddress},
    {SimulatedBoard::ExtensionSwitch, "switch", SwitchAddress},
    {SimulatedBoard::LedExpander, "leds", LedAddress},
    {SimulatedBoard::Rv1Extension, "rv1", -1},
};

// Linear search; returns the Device value as an int, or -1 when no entry has that address.
int deviceAt(int address)
{
    for (const DeviceName& d : Devices) {
        if (d.address == address)
            return d.device;
    }
    return -1;
}

// Uppercase, space-separated hex for the log, e.g. bytes 0x0F 0xF0 give "0F F0".
QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString hexByte(quint8 byte)
{
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

// A number, or a text in decimal or with a 0x prefix.
bool toUnsigned(const QJsonValue& value, quint32* out)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Negative, fractional and larger-than-32-bit numbers are refused, so 1.5 or -1 leave the
        // caller's value unchanged.
        if (d < 0 || d > 4294967295.0 || d != std::floor(d))
            return false;
        *out = static_cast<quint32>(d);
        return true;
    }
    if (!value.isString())
        return false;
    bool ok = false;
    // Base 0 lets Qt accept "0x1900" as hex and "6400" as decimal; a leading 0 alone selects
    // octal.
    const quint32 v = value.toString().trimmed().toUInt(&ok, 0);
    if (ok)
        *out = v;
    return ok;
}

// Only finite JSON numbers pass; strings, null, booleans and missing keys all return false, which
// loadLocked relies on for the RV1 speed.
bool toNumber(const QJsonValue& value, double* out)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return false;
    *out = value.toDouble();
    return true;
}

// Example: 25.0 degrees gives 400 steps, times 16 is 6400 = 0x1900; -0.0625 gives -1 step, stored
// as 0xFFF0. Steps are held to -2048..2047, and NaN or infinity gives 0.
quint16 temperatureWordFor(double celsius)
{
    // Twelve bits of 1/16 degree in the upper part of the word.
    const long steps = std::isfinite(celsius) ? qBound(-2048L, std::lround(celsius * 16.0), 2047L) : 0L;
    return static_cast<quint16>(static_cast<qint16>(steps * 16));
}

// Rounds and saturates to the qint32 range, e.g. speed 5.2 at factor 10 gives 52. NaN fails the
// first comparison and becomes the minimum.
qint32 scaled(double value, double factor)
{
    const double v = std::round(value * factor);
    if (!(v > -2147483648.0))
        return std::numeric_limits<qint32>::min();
    if (v > 2147483647.0)
        return std::numeric_limits<qint32>::max();
    return static_cast<qint32>(v);
}
} // namespace

SimulatedBoard::SimulatedBoard(const QString& root) : m_root(QDir::cleanPath(root))
{
    // A healthy board: every supply in the middle of its range, 25 degrees, version "D1".
    const int nominal[8] = {619, 853, 775, 775, 767, 80, 40, 160};
    std::memcpy(m_adc, nominal, sizeof m_adc);
    // Unwritten EEPROM cells read 0xFF.
    std::memset(m_eeprom, 0xFF, sizeof m_eeprom);
    const char version[] = "D1";
    // sizeof includes the terminating zero, so three bytes are copied and the version text is
    // zero-terminated.
    std::memcpy(m_eeprom, version, sizeof version);
    const quint8 id[] = {0x4D, 0x58, 0x34, 0x34};
    std::memcpy(m_eeprom + EepromIdStart, id, sizeof id);
    m_rv1.speed = 5.2;
    m_rv1.forwardBeam = 5.3;
    m_rv1.aftBeam = 5.1;
    m_rv1.temperature = 12.5;

    // Creates the folder so that record can append to board.log; the JSON file inside it stays
    // optional.
    QDir().mkpath(m_root + QStringLiteral("/sim"));
    m_gpio = std::make_unique<SimulatedGpioTree>(m_root);
    // refreshLocked expects the lock to be held, like every *Locked method.
    QMutexLocker locker(&m_lock);
    refreshLocked();
}

SimulatedBoard::~SimulatedBoard() = default;

void SimulatedBoard::setAdcRaw(int channel, int raw)
{
    QMutexLocker locker(&m_lock);
    // Out-of-range channels are ignored; raw values are clamped, e.g. 1500 becomes 1023.
    if (channel >= 0 && channel < 8)
        m_adc[channel] = qBound(0, raw, 1023);
}

int SimulatedBoard::adcRaw(int channel) const
{
    QMutexLocker locker(&m_lock);
    return channel >= 0 && channel < 8 ? m_adc[channel] : 0;
}

void SimulatedBoard::setTemperatureWord(quint16 word)
{
    QMutexLocker locker(&m_lock);
    m_temperatureWord = word;
}

// Example: 21.5 degrees gives 344 steps, stored as 0x1580.
void SimulatedBoard::setTemperature(double celsius)
{
    setTemperatureWord(temperatureWordFor(celsius));
}

quint16 SimulatedBoard::temperatureWord() const
{
    QMutexLocker locker(&m_lock);
    return m_temperatureWord;
}

void SimulatedBoard::setUniqueId(quint32 id)
{
    QByteArray bytes(4, '\0');
    // Stored most significant byte first at 0xFA..0xFD, bypassing the write protection wireWrite
    // applies.
    qToBigEndian(id, bytes.data());
    setEepromBytes(EepromIdStart, bytes);
}

void SimulatedBoard::setHardwareVersion(const QString& text)
{
    // At most 15 Latin-1 characters, padded with zeros to 16 bytes, so the text always ends in a
    // zero; bytes beyond 15 are left alone.
    QByteArray block = text.toLatin1().left(15);
    block.append(QByteArray(16 - block.size(), '\0'));
    setEepromBytes(0, block);
}

void SimulatedBoard::setEepromBytes(int address, const QByteArray& bytes)
{
    QMutexLocker locker(&m_lock);
    for (int i = 0; i < bytes.size(); ++i)
        m_eeprom[(address + i) & 0xFF] = static_cast<quint8>(bytes[i]);
}

QByteArray SimulatedBoard::eepromBytes(int address, int length) const
{
    QMutexLocker locker(&m_lock);
    QByteArray bytes;
    // The length is held to 0..256, so a negative length returns an empty array.
    for (int i = 0; i < qBound(0, length, 256); ++i)
        bytes.append(static_cast<char>(m_eeprom[(address + i) & 0xFF]));
    return bytes;
}

void SimulatedBoard::setRv1(const Rv1Values& values)
{
    QMutexLocker locker(&m_lock);
    m_rv1 = values;
}

SimulatedBoard::Rv1Values SimulatedBoard::rv1() const
{
    QMutexLocker locker(&m_lock);
    return m_rv1;
}

void SimulatedBoard::setPresent(Device device, bool isThere)
{
    QMutexLocker locker(&m_lock);
    // Devices are present unless listed in m_absent; the set holds each at most once.
    if (isThere)
        m_absent.remove(device);
    else
        m_absent.insert(device);
}

bool SimulatedBoard::isPresent(Device device) const
{
    QMutexLocker locker(&m_lock);
    return !m_absent.contains(device);
}

QList<quint16> SimulatedBoard::adcConfigurationWords() const
{
    QMutexLocker locker(&m_lock);
    return m_adcConfigurations;
}

QList<quint8> SimulatedBoard::switchControlWrites() const
{
    QMutexLocker locker(&m_lock);
    return m_switchWrites;
}

QList<SimulatedBoard::RegisterWrite> SimulatedBoard::ledRegisterWrites() const
{
    QMutexLocker locker(&m_lock);
    return m_ledWrites;
}

QList<quint8> SimulatedBoard::ledPatterns() const
{
    QMutexLocker locker(&m_lock);
    QList<quint8> patterns;
    // Keeps the order of m_ledWrites, taking only the writes to the output port register.
    for (const RegisterWrite& w : m_ledWrites) {
        if (w.reg == LedOutputPort)
            patterns.append(w.value);
    }
    return patterns;
}

QList<QByteArray> SimulatedBoard::eepromWrites() const
{
    QMutexLocker locker(&m_lock);
    return m_eepromWrites;
}

QList<QByteArray> SimulatedBoard::spiFrames() const
{
    QMutexLocker locker(&m_lock);
    return m_spiFrames;
}

QString SimulatedBoard::configPath() const
{
    return m_root + QStringLiteral("/sim/board.json");
}

QString SimulatedBoard::recordPath() const
{
    return m_root + QStringLiteral("/sim/board.log");
}

QString SimulatedBoard::gpioFolder() const
{
    return m_gpio->gpioFolder();
}

bool SimulatedBoard::reload()
{
    QMutexLocker locker(&m_lock);
    // Loads regardless of the file stamp and leaves m_stamp as it is.
    return loadLocked();
}

// ---- I2C ----

int SimulatedBoard::openBus()
{
    QMutexLocker locker(&m_lock);
    refreshLocked();
    // The new handle has no address selected yet (-1); the file is re-checked first so the bus
    // sees its latest values.
    const int handle = m_nextHandle++;
    m_busHandles.insert(handle, -1);
    return handle;
}

void SimulatedBoard::closeBus(int fd)
{
    QMutexLocker locker(&m_lock);
    // An unknown handle is ignored.
    m_busHandles.remove(fd);
}

bool SimulatedBoard::setOption(int fd, I2cOption option, int value)
{
    QMutexLocker locker(&m_lock);
    refreshLocked();
    // Unknown or closed handles are refused before the option is looked at.
    if (!m_busHandles.contains(fd))
        return false;
    // A timeout is accepted without effect; every other option is taken as selecting the address
    // given in value.
    if (option == I2cOption::Timeout)
        return true;
    // The kernel only records the address; here a device that is not there refuses it at once,
    // so its callers see the failure where they select it.
    if (!present(value))
        return false;
    // This address is used by every later transfer on the handle.
    m_busHandles[fd] = value;
    return true;
}

bool SimulatedBoard::transfer(int fd, I2cTransfer& t)
{
    QMutexLocker locker(&m_lock);
    refreshLocked();
    // A handle that is not open reads as -1.
    const int address = m_busHandles.value(fd, -1);
    if (!present(address)) {
        // Reads of a device that is not present return no bytes rather than whatever the caller's
        // buffer held.
        if (t.kind == I2cTransfer::Read || t.kind == I2cTransfer::ReadBlockData)
            t.data.clear();
        return false;
    }
    // Every SMBus shape is the same bytes on the wire as a plain write (and read).
    switch (t.kind) {
    case I2cTransfer::WriteByte:
        return wireWrite(address, QByteArray(1, static_cast<char>(t.value)));
    case I2cTransfer::WriteByteData: {
        QByteArray bytes;
        bytes.append(static_cast<char>(t.command)).append(static_cast<char>(t.value & 0xFF));
        return wireWrite(address, bytes);
    }
    case I2cTransfer::WriteWordData: {
        QByteArray bytes;
        // The word goes out low byte first, e.g. command 0x02 with value 0x0FF0 sends 02 F0 0F.
        bytes.append(static_cast<char>(t.command))
            .append(static_cast<char>(t.value & 0xFF))
            .append(static_cast<char>(t.value >> 8));
        return wireWrite(address, bytes);
    }
    case I2cTransfer::WriteBlockData:
        // BlockMax is the upper bound for a block; empty blocks are refused as well.
        if (t.data.isEmpty() || t.data.size() > BlockMax)
            return false;
        return wireWrite(address, QByteArray(1, static_cast<char>(t.command)) + t.data);
    case I2cTransfer::Write:
        if (t.data.isEmpty())
            return false;
        return wireWrite(address, t.data);
    case I2cTransfer::ReadBlockData:
        if (t.length < 1 || t.length > BlockMax)
            return false;
        // The command byte sets the device's pointer, then exactly t.length bytes are read with no
        // count byte in front.
        wireWrite(address, QByteArray(1, static_cast<char>(t.command)));
        t.data = wireRead(address, t.length);
        return true;
    case I2cTransfer::Read:
        if (t.length < 1 || t.length > BlockMax)
            return false;
        // A plain read continues from whatever pointer the last write left.
        t.data = wireRead(address, t.length);
        return true;
    }
    return false;
}

bool SimulatedBoard::present(int address) const
{
    const int device = deviceAt(address);
    return device >= 0 && !m_absent.contains(device);
}

bool SimulatedBoard::wireWrite(int address, const QByteArray& bytes)
{
    // Every case in transfer passes at least one byte, which byte(0) relies on.
    const auto byte = [&bytes](int i) { return static_cast<quint8>(bytes[i]); };
    switch (address) {
    case AdcAddress:
        m_adcPointer = byte(0);
        // The configuration word follows the pointer high byte first: 02 0F F0 stores 0x0FF0 and
        // logs "adc-config 0FF0". A pointer byte alone only selects a register for a read.
        if ((m_adcPointer & 0x0F) == AdcConfigurationRegister && bytes.size() >= 3) {
            m_adcConfiguration = static_cast<quint16>(byte(1) << 8 | byte(2));
            m_adcConfigurations.append(m_adcConfiguration);
            record(QStringLiteral("adc-config %1%2").arg(hexByte(byte(1)), hexByte(byte(2))));
        }
        return true;
    case TemperatureAddress:
        // Only the low two bits select a register; pointer 0 reads the temperature word, the
        // others read zeros.
        m_temperaturePointer = byte(0) & 0x03;
        return true;
    case EepromAddress:
        // A write of just the address byte moves the pointer for a following read and is not
        // recorded.
        m_eepromPointer = byte(0);
        if (bytes.size() > 1) {
            for (int i = 1; i < bytes.size(); ++i) {
                // Writes wrap within the part; the identifier area keeps its factory contents.
                const int at = (m_eepromPointer + i - 1) & 0xFF;
                if (at < EepromIdStart)
                    m_eeprom[at] = byte(i);
            }
            // The pointer advances past every data byte, including dropped ones, with 8-bit wrap:
            // start 0xFE plus three bytes ends at 0x01.
            m_eepromPointer = static_cast<quint8>(m_eepromPointer + bytes.size() - 1);
            m_eepromWrites.append(bytes);
            record(QStringLiteral("eeprom ") + hex(bytes));
        }
        return true;
    case SwitchAddress:
        // With several bytes the last one becomes the control value; earlier ones are dropped.
        m_switchControl = byte(int(bytes.size() - 1));
        m_switchWrites.append(m_switchControl);
        record(QStringLiteral("switch ") + hexByte(m_switchControl));
        return true;
    case LedAddress:
        // Two pointer bits select one of the four registers in m_ledRegisters.
        m_ledPointer = byte(0) & 0x03;
        // The expander does not advance its pointer: further bytes go to the same register.
        for (int i = 1; i < bytes.size(); ++i) {
            m_ledRegisters[m_ledPointer] = byte(i);
            m_ledWrites.append(RegisterWrite{m_ledPointer, byte(i)});
            record(QStringLiteral("led %1 %2").arg(hexByte(m_ledPointer), hexByte(byte(i))));
        }
        return true;
    default:
        return false;
    }
}

QByteArray SimulatedBoard::wireRead(int address, int length)
{
    QByteArray bytes;
    switch (address) {
    case AdcAddress:
        if (m_adcPointer == AdcSequenceCommand)
            return adcConversions(length);
        for (int i = 0; i < length; ++i) {
            // Any pointer that is not the sequence command reads the configuration word high byte
            // first, repeated for longer reads, or zeros for other registers.
            const bool configuration = (m_adcPointer & 0x0F) == AdcConfigurationRegister;
            const quint16 word = configuration ? m_adcConfiguration : 0;
            bytes.append(static_cast<char>(i % 2 == 0 ? word >> 8 : word & 0xFF));
        }
        return bytes;
    case TemperatureAddress:
        for (int i = 0; i < length; ++i) {
            // Example: word 0x1900 reads as 19 00; a four-byte read gives 19 00 19 00.
            const quint16 word = m_temperaturePointer == 0 ? m_temperatureWord : 0;
            bytes.append(static_cast<char>(i % 2 == 0 ? word >> 8 : word & 0xFF));
        }
        return bytes;
    case EepromAddress:
        for (int i = 0; i < length; ++i)
            bytes.append(static_cast<char>(m_eeprom[m_eepromPointer++]));
        return bytes;
    case SwitchAddress:
        // The switch returns its last control byte, repeated for the whole length.
        return QByteArray(length, static_cast<char>(m_switchControl));
    case LedAddress:
        return QByteArray(length, static_cast<char>(m_ledRegisters[m_ledPointer]));
    default:
        return QByteArray();
    }
}

// Example: configuration 0x0FF0 sets bits 4 to 11, so all eight channels convert; channel 2 at raw
// 775 yields 2 << 12 | 775 << 2 = 0x2C1C, read as 2C 1C.
QByteArray SimulatedBoard::adcConversions(int length) const
{
    // The channels the configuration selects (bits 4 to 11 for channels 1 to 8), converted in
    // turn; each result carries its channel id in bits 12 to 14 and the value in bits 2 to 11.
    QList<int> sequence;
    for (int channel = 0; channel < 8; ++channel) {
        if (m_adcConfiguration & (1 << (channel + 4)))
            sequence.append(channel);
    }
    // With no channel selected, channel 0 is repeated.
    if (sequence.isEmpty())
        sequence.append(0);
    QByteArray bytes;
    // Cycles through the sequence until length bytes are produced; an odd length ends on a high
    // byte.
    for (int i = 0; bytes.size() < length; ++i) {
        const int channel = sequence[i % sequence.size()];
        const quint16 word = static_cast<quint16>(channel << 12 | m_adc[channel] << 2);
        bytes.append(static_cast<char>(word >> 8));
        if (bytes.size() < length)
            bytes.append(static_cast<char>(word & 0xFF));
    }
    return bytes;
}

// ---- SPI ----

int SimulatedBoard::openLink()
{
    QMutexLocker locker(&m_lock);
    refreshLocked();
    // Link handles come from the same counter as bus handles, so the two never share a number.
    const int handle = m_nextHandle++;
    m_linkHandles.insert(handle, {});
    return handle;
}

void SimulatedBoard::closeLink(int fd)
{
    QMutexLocker locker(&m_lock);
    m_linkHandles.remove(fd);
}

bool SimulatedBoard::configure(int fd, SpiSetting setting, bool write, quint32& value)
{
    QMutexLocker locker(&m_lock);
    auto handle = m_linkHandles.find(fd);
    // Unknown handles are refused. Neither path re-reads the file.
    if (handle == m_linkHandles.end())
        return false;
    const int key = static_cast<int>(setting);
    if (write) {
        // The driver takes 0 bits per word as its default of 8.
        handle->insert(key, setting == SpiSetting::BitsPerWord && value == 0 ? 8 : value);
    } else {
        // A setting never written reads as 0.
        value = handle->value(key, 0);
    }
    return true;
}

// Returns 0 on success or an errno value; speed and bits per word are accepted and not used.
int SimulatedBoard::exchange(int fd, const QByteArray& tx, QByteArray& rx, quint32, quint8)
{
    QMutexLocker locker(&m_lock);
    refreshLocked();
    if (!m_linkHandles.contains(fd))
        return EBADF;
    // Every frame is kept in memory, including the frequent 0x4B requests the log leaves out.
    m_spiFrames.append(tx);
    // The speed request goes out every two seconds; the file keeps the commands that matter.
    if (tx.isEmpty() || static_cast<quint8>(tx[0]) != 0x4B)
        record(QStringLiteral("spi ") + hex(tx));
    // A reply of zeros as long as the request is what an absent RV1 or a frame shorter than two
    // bytes gets.
    rx = QByteArray(tx.size(), '\0');
    if (m_absent.contains(Rv1Extension) || tx.size() < 2)
        return 0;
    const quint8 command = static_cast<quint8>(tx[0]);
    const quint8 sub = static_cast<quint8>(tx[1]);
    if (command == 0x4B) {
        // The 50-byte frame is cut to the request's length or padded with zeros to it.
        rx = rv1Frame().left(tx.size());
        rx.append(QByteArray(tx.size() - rx.size(), '\0'));
    } else if (command == 0x21 && sub == 2 && tx.size() >= 8) {
        // The extension takes over the trip and total it is given.
        const auto* b = reinterpret_cast<const unsigned char*>(tx.constData());
        // Three big-endian bytes in hundredths: 00 04 E2 is 1250, giving 12.5 nautical miles.
        m_rv1.distanceSinceReset = (b[2] << 16 | b[3] << 8 | b[4]) / 100.0;
        m_rv1.totalDistance = (b[5] << 16 | b[6] << 8 | b[7]) / 100.0;
    }
    return 0;
}

QByteArray SimulatedBoard::rv1Frame() const
{
    // Little-endian qint32 fields at offsets 0, 4, 9, 14, 18 and 22, status bytes at 8 and 13, the
    // marker at 26; the rest stays zero.
    QByteArray frame(SpiFrameSize, '\0');
    char* f = frame.data();
    // Speed is in tenths, e.g. 5.2 knots sends 52; -9999 signals that no speed is available.
    qToLittleEndian<qint32>(m_rv1.speedAvailable ? scaled(m_rv1.speed, 10.0) : -9999, f);
    qToLittleEndian<qint32>(scaled(m_rv1.forwardBeam, 10.0), f + 4);
    f[8] = static_cast<char>(m_rv1.status8);
    qToLittleEndian<qint32>(scaled(m_rv1.aftBeam, 10.0), f + 9);
    f[13] = static_cast<char>(m_rv1.status13);
    qToLittleEndian<qint32>(scaled(m_rv1.distanceSinceReset, 100.0), f + 14);
    qToLittleEndian<qint32>(scaled(m_rv1.totalDistance, 100.0), f + 18);
    qToLittleEndian<qint32>(scaled(m_rv1.temperature, 10.0), f + 22);
    f[26] = static_cast<char>(m_rv1.marker ? 0xAA : 0x00);
    return frame;
}

// ---- file ----

void SimulatedBoard::refreshLocked()
{
    // Must run with the lock held. A missing file leaves the stamp at its -1 defaults, so deleting
    // the file is seen as a change but keeps every value, and creating it again triggers a load.
    struct stat st
    {
    };
    FileStamp stamp;
    if (::stat(QFile::encodeName(configPath()).constData(), &st) == 0) {
        stamp.seconds = st.st_mtim.tv_sec;
        stamp.nanoseconds = st.st_mtim.tv_nsec;
        stamp.size = st.st_size;
        stamp.inode = st.st_ino;
    }
    // An unchanged file is not parsed again, which keeps the per-call cost to one stat.
    if (stamp == m_stamp)
        return;
    m_stamp = stamp;
    // A size of zero or more means stat succeeded.
    if (stamp.size >= 0)
        loadLocked();
}

// Reads at most 1 MiB. A missing or unparsable file returns false and changes nothing; otherwise
// each key is applied on its own, and bad keys are skipped.
bool SimulatedBoard::loadLocked()
{
    QFile file(configPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.read(1 << 20), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcSimulatedBoard) << configPath() << "is not a JSON object:" << error.errorString();
        return false;
    }
    const QJsonObject o = document.object();

    const QJsonArray adc = o.value(QStringLiteral("adc")).toArray();
    // Entries after the eighth are ignored; values are rounded and clamped, e.g. 1023.6 becomes
    // 1024 and then 1023.
    for (int i = 0; i < qMin<qsizetype>(adc.size(), 8); ++i) {
        double raw;
        if (toNumber(adc[i], &raw))
            m_adc[i] = qBound(0, static_cast<int>(std::lround(raw)), 1023);
    }
    double number = 0.0;
    quint32 word = 0;
    if (toNumber(o.value(QStringLiteral("temperature")), &number))
        m_temperatureWord = temperatureWordFor(number);
    // Read after "temperature", so it wins when both keys are given; values above 0xFFFF are
    // ignored.
    if (toUnsigned(o.value(QStringLiteral("temperatureWord")), &word) && word <= 0xFFFF)
        m_temperatureWord = static_cast<quint16>(word);
    if (toUnsigned(o.value(QStringLiteral("uniqueId")), &word))
        qToBigEndian(word, m_eeprom + EepromIdStart);
    const QJsonValue version = o.value(QStringLiteral("hardwareVersion"));
    if (version.isString()) {
        const QByteArray text = version.toString().toLatin1().left(15);
        // Clears the whole 16-byte block first, so a shorter version leaves no trailing bytes from
        // the old one.
        std::memset(m_eeprom, 0, 16);
        std::memcpy(m_eeprom, text.constData(), static_cast<size_t>(text.size()));
    }

    const QJsonObject rv1 = o.value(QStringLiteral("rv1")).toObject();
    if (rv1.contains(QStringLiteral("speed"))) {
        // A "speed" key that is null or not a number marks the speed unavailable; with no key at
        // all the flag stays as it was.
        m_rv1.speedAvailable = toNumber(rv1.value(QStringLiteral("speed")), &number);
        if (m_rv1.speedAvailable)
            m_rv1.speed = number;
    }
    const struct
    {
        const char* key;
        double* field;
    } numbers[] = {
        {"forwardBeam", &m_rv1.forwardBeam},
        {"aftBeam", &m_rv1.aftBeam},
        {"distanceSinceReset", &m_rv1.distanceSinceReset},
        {"totalDistance", &m_rv1.totalDistance},
        {"temperature", &m_rv1.temperature},
    };
    for (const auto& n : numbers) {
        if (toNumber(rv1.value(QLatin1String(n.key)), &number))
            *n.field = number;
    }
    if (toUnsigned(rv1.value(QStringLiteral("status8")), &word))
        m_rv1.status8 = static_cast<quint8>(word);
    if (toUnsigned(rv1.value(QStringLiteral("status13")), &word))
        m_rv1.status13 = static_cast<quint8>(word);
    if (rv1.value(QStringLiteral("marker")).isBool())
        m_rv1.marker = rv1.value(QStringLiteral("marker")).toBool();

    if (o.value(QStringLiteral("absent")).isArray()) {
        // An "absent" array replaces the whole set: an empty array makes every device present, and
        // unknown names are skipped.
        m_absent.clear();
        for (const QJsonValue& name : o.value(QStringLiteral("absent")).toArray()) {
            for (const DeviceName& d : Devices) {
                if (name.toString() == QLatin1String(d.name))
                    m_absent.insert(d.device);
            }
        }
    }
    return true;
}

void SimulatedBoard::record(const QString& line)
{
    // Opened for each line so the log can be watched live; if it cannot be opened, the line is
    // dropped.
    QFile file(recordPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.toLatin1() + '\n');
}
