// The board's I2C bus through the kernel's i2c-dev node "/dev/i2c-1" (under the path root).
#pragma once

#include "i2cbus.h"

class I2cBusLinux : public I2cBus
{
public:
    int openBus() override;
    void closeBus(int fd) override;
    bool setOption(int fd, I2cOption option, int value) override;
    bool transfer(int fd, I2cTransfer& t) override;
};
