/*
 * Reads the sensor over an I2cBus. readTemperature selects address 0x48, writes a zero register
 * pointer, reads two bytes and converts them with fromWord. init only stores the descriptor, so it
 * must come first.
 */
#include "temperature.h"

#include "logger.h"

Temperature::Temperature(I2cBus* bus) : m_bus(bus ? bus : I2cBus::instance()) {}

bool Temperature::init(int fd)
{
    i2cFd = fd;
    return fd >= 0;
}

bool Temperature::readTemperature(float* celsius)
{
    if (!m_bus->setOption(i2cFd, I2cOption::SlaveAddress, Address)) {
        Logger::instance()->append(QStringLiteral("ERROR, I2C ioctl error for temperature IC"), LOG_ERROR);
        return false;
    }
    I2cTransfer pointer;
    pointer.kind = I2cTransfer::Write;
    pointer.data = QByteArray(1, '\0'); // the temperature register
    if (!m_bus->transfer(i2cFd, pointer))
        return false;
    I2cTransfer reading;
    reading.kind = I2cTransfer::Read;
    reading.length = 2;
    m_bus->transfer(i2cFd, reading);
    // The read is judged by its data alone: fewer than two bytes leaves celsius untouched.
    if (reading.data.size() < 2)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(reading.data.constData());
    *celsius = fromWord(static_cast<quint16>(bytes[0] << 8 | bytes[1]));
    return true;
}

float Temperature::fromWord(quint16 word)
{
    // The arithmetic shift keeps the sign: 0x1900 gives 400 steps, so 25.0; 0xFFF0 gives -1 step,
    // so -0.0625.
    const int steps = static_cast<qint16>(word) >> 4;
    return static_cast<float>(steps) / 16.0f;
}
