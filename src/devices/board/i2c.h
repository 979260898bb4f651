// Opens the board's one I2C bus; the devices on it share the descriptor. Used from the
// thread that polls the devices (the periodic thread).
#pragma once

#include "i2cbus.h"

class I2C
{
public:
    explicit I2C(I2cBus* bus = nullptr);
    ~I2C();
    I2C(const I2C&) = delete;
    I2C& operator=(const I2C&) = delete;

    // The bus descriptor, opening the bus on the first call; -1 when it cannot be opened.
    int init();
    int getFd() const { return i2cFd; }
    bool isOpen() const { return bOpen; }
    I2cBus* bus() const { return m_bus; }

private:
    I2cBus* m_bus;
    int i2cFd = -1;
    bool bOpen = false;
};
