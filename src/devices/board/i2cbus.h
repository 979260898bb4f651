// The seam between the board's I2C devices and the bus they sit on: the i2c-dev node on the
// board, or a simulated board in tests and the demo.
#pragma once

#include <QByteArray>
#include <QtGlobal>

// One bus transaction in the shapes the board's devices use. The SMBus kinds are what the
// kernel's I2C_SMBUS request carries; Write and Read move raw bytes with one START each.
struct I2cTransfer
{
    enum Kind
    {
        WriteByte,      // one byte: `value`
        WriteByteData,  // `command`, then the low byte of `value`
        WriteWordData,  // `command`, then `value` low byte first (SMBus word order)
        ReadBlockData,  // `command`, repeated START, `length` bytes into `data`
        WriteBlockData, // `command`, then `data`
        Write,          // `data`
        Read,           // `length` bytes into `data`
    };

    Kind kind = Write;
    quint8 command = 0;
    quint16 value = 0;
    QByteArray data;
    int length = 0;
};

enum class I2cOption
{
    SlaveAddress, // the 7-bit address later transfers go to
    Timeout,      // in units of 10 ms, as the kernel takes it
};

class I2cBus
{
public:
    // The most one block transfer carries (the SMBus limit).
    static constexpr int BlockMax = 32;

    virtual ~I2cBus() = default;

    // A descriptor for the bus, -1 when it cannot be opened.
    virtual int openBus() = 0;
    virtual void closeBus(int fd) = 0;
    virtual bool setOption(int fd, I2cOption option, int value) = 0;
    // True when the whole transfer went through; a read leaves in `data` what did arrive.
    virtual bool transfer(int fd, I2cTransfer& t) = 0;

    // The bus that devices built without one use: the board's, unless the program hands in
    // another before it builds them (nullptr goes back to the board's).
    static I2cBus* instance();
    static void setInstance(I2cBus* bus);
};
