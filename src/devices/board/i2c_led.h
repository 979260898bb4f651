// The LED port expander of the extension board at I2C address 0x3B: one process-wide
// instance, driven from the periodic thread.
#pragma once

#include "i2c_switch.h"
#include "i2cbus.h"

class I2C_LED
{
public:
    static constexpr int Address = 0x3B;

    static I2C_LED* getInstance();

    // The bus the expander is reached on (the default bus unless set); set it before init.
    void setBus(I2cBus* bus);
    I2C_Switch& getSwitch() { return i2c_Switch; }

    bool init(int fd);
    // Output port bits; a set bit lights its LED.
    bool setLeds(unsigned char pattern);

private:
    I2C_LED();

    I2cBus* m_bus;
    I2C_Switch i2c_Switch;
    int i2cFd = -1;
};
