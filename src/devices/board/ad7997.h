// The 8-channel supply-monitoring ADC at I2C address 0x20: supply voltages and currents of
// the junction box. Used from the periodic thread.
#pragma once

#include "i2cbus.h"

class AD7997
{
public:
    static constexpr int Address = 0x20;
    static constexpr int ChannelCount = 8;

    explicit AD7997(I2cBus* bus = nullptr);

    bool init(int fd);
    bool configureConversionAllCh();
    // Fills eight values and eight validity flags; false (both left alone) on a bus error.
    bool readAdc(bool* valid, float* values);
    // True when the ADC no longer answers: it is fed from the supply it watches.
    bool isPowerOff();

    // Channel index 0..7 (the first is "+24V"); raw is the 10-bit conversion value.
    static float convert(int channel, int raw);
    static bool isInRange(int channel, float value);

private:
    bool select();

    I2cBus* m_bus;
    int i2cFd = -1;
};
