/*
 * Returns the installed bus if there is one, otherwise a function-local Linux bus built on first
 * use.
 */
#include "i2cbus.h"

#include "i2cbus_linux.h"

#include <atomic>

namespace {
std::atomic<I2cBus*> installed{nullptr};
}

I2cBus* I2cBus::instance()
{
    static I2cBusLinux board;
    I2cBus* bus = installed.load();
    return bus ? bus : &board;
}

void I2cBus::setInstance(I2cBus* bus)
{
    installed.store(bus);
}
