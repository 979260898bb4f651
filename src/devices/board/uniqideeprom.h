// The EEPROM at I2C address 0x50 that holds the board's factory-programmed unique identifier
// and the hardware version text. Used from the periodic thread.
#pragma once

#include "i2cbus.h"

#include <QString>

class UniqIdEEPROM
{
public:
    static constexpr int Address = 0x50;
    static constexpr int IdAddress = 0xFA;
    static constexpr int VersionBlockSize = 16;

    explicit UniqIdEEPROM(I2cBus* bus = nullptr);

    bool init(int fd);
    // The four bytes from 0xFA, first byte most significant; 0 when they cannot be read.
    quint32 readID();
    bool writeHardwareVersion();
    // The text at address 0 up to its terminating zero; "" when it cannot be read or holds
    // anything but printable text (a blank part reads 0xFF throughout).
    QString readHardwareVersion();

private:
    bool select();

    I2cBus* m_bus;
    int i2cFd = -1;
};
