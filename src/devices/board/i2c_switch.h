// The I2C switch of the extension board at address 0x71, which connects the extension's
// devices to the bus. Used from the thread that owns the LED driver.
#pragma once

#include "i2cbus.h"

class I2C_Switch
{
public:
    static constexpr int Address = 0x71;

    explicit I2C_Switch(I2cBus* bus = nullptr);

    // Control byte 0: every channel off.
    bool resetSwitchOnExtension(int fd);
    // Control byte channel + 1.
    bool enableSwitchOnExtension(int fd, int channel);

private:
    bool writeControl(int fd, int control);

    I2cBus* m_bus;
};
