/*
 * Writes the switch's single control byte with a plain one-byte write after selecting its address:
 * 0 to reset, channel + 1 to enable.
 */
#include "i2c_switch.h"

#include "logger.h"

I2C_Switch::I2C_Switch(I2cBus* bus) : m_bus(bus ? bus : I2cBus::instance()) {}

bool I2C_Switch::resetSwitchOnExtension(int fd)
{
    if (!m_bus->setOption(fd, I2cOption::SlaveAddress, Address)) {
        Logger::instance()->append(QStringLiteral("ERROR, I2C ioctl error for SWITCH extension"), LOG_ERROR);
        return false;
    }
    return writeControl(fd, 0);
}

bool I2C_Switch::enableSwitchOnExtension(int fd, int channel)
{
    // The control byte has room for channels 0..254 only.
    const bool usable = channel >= 0 && channel < 0xFF;
    if (usable && !m_bus->setOption(fd, I2cOption::SlaveAddress, Address)) {
        Logger::instance()->append(QStringLiteral("ERROR, I2C ioctl error for SWITCH extension"), LOG_ERROR);
        return false;
    }
    // An out-of-range channel skips the address step and fails here, so both failures share the
    // enable error; channel 3 writes control byte 4.
    if (!usable || !writeControl(fd, channel + 1)) {
        Logger::instance()->append(QStringLiteral("ERROR, I2C enable error for SWITCH extension"), LOG_ERROR);
        return false;
    }
    return true;
}

bool I2C_Switch::writeControl(int fd, int control)
{
    I2cTransfer t;
    t.kind = I2cTransfer::WriteByte;
    // The cast keeps 0..255; the bus sends its low byte.
    t.value = static_cast<quint16>(control);
    return m_bus->transfer(fd, t);
}
