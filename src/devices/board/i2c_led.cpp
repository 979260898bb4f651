/*
 * Drives the expander through the same I2cBus as its switch: init selects the address and writes
 * the pin directions, and setLeds selects the address again and writes the output port. The
 * address is selected again on each call because the bus descriptor is shared with other devices.
 */
#include "i2c_led.h"

#include "logger.h"

namespace {
constexpr quint8 OutputPort = 1;
constexpr quint8 Configuration = 3;
// Pins 0, 1 and 7 stay inputs; the LEDs are on pins 2 to 6.
constexpr quint8 PinDirections = 0x83;
} // namespace

I2C_LED* I2C_LED::getInstance()
{
    static I2C_LED instance;
    return &instance;
}

I2C_LED::I2C_LED() : m_bus(I2cBus::instance()), i2c_Switch(m_bus) {}

void I2C_LED::setBus(I2cBus* bus)
{
    m_bus = bus ? bus : I2cBus::instance();
    // The switch is rebuilt so that it talks over the same bus as the expander.
    i2c_Switch = I2C_Switch(m_bus);
}

bool I2C_LED::init(int fd)
{
    i2cFd = fd;
    if (!m_bus->setOption(i2cFd, I2cOption::SlaveAddress, Address)) {
        Logger::instance()->append(QStringLiteral("ERROR, I2C ioctl error 1 for init leds"), LOG_ERROR);
        return false;
    }
    I2cTransfer t;
    t.kind = I2cTransfer::WriteByteData;
    t.command = Configuration;
    t.value = PinDirections;
    if (!m_bus->transfer(i2cFd, t)) {
        Logger::instance()->append(QStringLiteral("ERROR, I2C ioctl error 2 for init leds"), LOG_ERROR);
        return false;
    }
    return true;
}

bool I2C_LED::setLeds(unsigned char pattern)
{
    if (!m_bus->setOption(i2cFd, I2cOption::SlaveAddress, Address)) {
        Logger::instance()->append(QStringLiteral("ERROR, setLeds error 1"), LOG_ERROR);
        return false;
    }
    I2cTransfer t;
    t.kind = I2cTransfer::WriteByteData;
    t.command = OutputPort;
    t.value = pattern;
    // A failed port write returns false without a log entry.
    return m_bus->transfer(i2cFd, t);
}
