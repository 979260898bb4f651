// The board temperature sensor at I2C address 0x48. Used from the periodic thread.
#pragma once

#include "i2cbus.h"

class Temperature
{
public:
    static constexpr int Address = 0x48;

    explicit Temperature(I2cBus* bus = nullptr);

    bool init(int fd);
    // Degrees Celsius in steps of 0.0625; false (value left alone) when the reading fails.
    bool readTemperature(float* celsius);

    // The sensor's 16-bit register word (12-bit two's complement in the upper bits) in degrees.
    static float fromWord(quint16 word);

private:
    I2cBus* m_bus;
    int i2cFd = -1;
};
