/*
 * Opens the bus once through the I2cBus seam, and on destruction closes it only if the open
 * succeeded.
 */
#include "i2c.h"

#include "logger.h"

I2C::I2C(I2cBus* bus) : m_bus(bus ? bus : I2cBus::instance()) {}

I2C::~I2C()
{
    if (bOpen)
        m_bus->closeBus(i2cFd);
}

int I2C::init()
{
    if (bOpen)
        return i2cFd;
    i2cFd = m_bus->openBus();
    bOpen = i2cFd >= 0;
    if (!bOpen) {
        Logger::instance()->append(QStringLiteral("ERROR, I2C open()"), LOG_ERROR);
        i2cFd = -1;
    }
    return i2cFd;
}
