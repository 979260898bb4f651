/*
 * Reads and writes the EEPROM over an I2cBus. Every access first selects address 0x50 through
 * select(), which logs when the bus refuses. readID writes the address 0xFA, then reads four
 * bytes; the version text travels as a 16-byte block at command 0. init only stores the
 * descriptor.
 */
#include "uniqideeprom.h"

#include "logger.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {
constexpr int BusTimeout = 10; // 100 ms
// Two characters plus the terminating zero; the rest of the 16-byte block stays zero.
const char HardwareVersion[] = "D1";

void settle()
{
    // The part needs a moment between a write cycle and the next access.
    std::this_thread::sleep_for(std::chrono::microseconds(100));
}
} // namespace

UniqIdEEPROM::UniqIdEEPROM(I2cBus* bus) : m_bus(bus ? bus : I2cBus::instance()) {}

bool UniqIdEEPROM::init(int fd)
{
    i2cFd = fd;
    return fd >= 0;
}

quint32 UniqIdEEPROM::readID()
{
    // The timeout is set before the read, but its result does not affect the outcome.
    m_bus->setOption(i2cFd, I2cOption::Timeout, BusTimeout);
    if (!select())
        return 0;
    I2cTransfer address;
    address.kind = I2cTransfer::Write;
    address.data = QByteArray(1, static_cast<char>(IdAddress));
    if (!m_bus->transfer(i2cFd, address))
        return 0;
    I2cTransfer id;
    id.kind = I2cTransfer::Read;
    id.length = 4;
    if (!m_bus->transfer(i2cFd, id) || id.data.size() != 4)
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(id.data.constData());
    // Bytes 12 34 56 78 give 0x12345678.
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

bool UniqIdEEPROM::writeHardwareVersion()
{
    if (!select())
        return false;
    I2cTransfer block;
    block.kind = I2cTransfer::WriteBlockData;
    block.command = 0;
    block.data = QByteArray(VersionBlockSize, '\0');
    // Copies three bytes, the zero included.
    std::memcpy(block.data.data(), HardwareVersion, sizeof HardwareVersion);
    // Pauses before and after the block write, so neither this write nor the next access meets an
    // unfinished write cycle.
    settle();
    const bool ok = m_bus->transfer(i2cFd, block);
    settle();
    return ok;
}

QString UniqIdEEPROM::readHardwareVersion()
{
    if (!select())
        return QString();
    I2cTransfer block;
    block.kind = I2cTransfer::ReadBlockData;
    block.command = 0;
    block.length = VersionBlockSize;
    if (!m_bus->transfer(i2cFd, block))
        return QString();
    QString text;
    // Stops at the first zero. Any byte outside printable ASCII rejects the whole text, whether
    // char is signed or not, so an all-0xFF block returns "". A block with no zero returns all 16
    // bytes.
    for (char c : std::as_const(block.data)) {
        if (c == '\0')
            break;
        if (c < 0x20 || c > 0x7E)
            return QString();
        text += QLatin1Char(c);
    }
    return text;
}

bool UniqIdEEPROM::select()
{
    if (m_bus->setOption(i2cFd, I2cOption::SlaveAddress, Address))
        return true;
    Logger::instance()->append(QStringLiteral("ERROR, I2C ioctl error for ID IC"), LOG_ERROR);
    return false;
}
