/*
 * Maps each I2cTransfer kind onto the i2c-dev interface: the SMBus kinds go through the I2C_SMBUS
 * ioctl, and raw Write and Read go through write and read on the descriptor. Every system call is
 * retried while a signal interrupts it, and a negative descriptor fails without any call.
 */
#include "i2cbus_linux.h"

#include "pathresolver.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
int ioctlRetrying(int fd, unsigned long request, void* arg)
{
    int r;
    do {
        r = ::ioctl(fd, request, arg);
    } while (r < 0 && errno == EINTR);
    return r;
}

bool smbus(int fd, quint8 readWrite, quint8 command, quint32 size, i2c_smbus_data* data)
{
    i2c_smbus_ioctl_data args{};
    args.read_write = readWrite;
    args.command = command;
    args.size = size;
    args.data = data;
    return ioctlRetrying(fd, I2C_SMBUS, &args) >= 0;
}
} // namespace

int I2cBusLinux::openBus()
{
    const QByteArray path = PathResolver::resolve(QStringLiteral("/dev/i2c-1")).toLocal8Bit();
    int fd;
    do {
        fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void I2cBusLinux::closeBus(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

bool I2cBusLinux::setOption(int fd, I2cOption option, int value)
{
    if (fd < 0)
        return false;
    // Both requests take their argument by value, not through a pointer.
    const unsigned long request = option == I2cOption::SlaveAddress ? I2C_SLAVE : I2C_TIMEOUT;
    int r;
    do {
        r = ::ioctl(fd, request, static_cast<unsigned long>(value));
    } while (r < 0 && errno == EINTR);
    return r >= 0;
}

bool I2cBusLinux::transfer(int fd, I2cTransfer& t)
{
    if (fd < 0)
        return false;
    i2c_smbus_data data{};
    switch (t.kind) {
    case I2cTransfer::WriteByte:
        // An SMBus byte write carries the byte in the command field and needs no data block.
        return smbus(fd, I2C_SMBUS_WRITE, static_cast<quint8>(t.value), I2C_SMBUS_BYTE, nullptr);
    case I2cTransfer::WriteByteData:
        data.byte = static_cast<quint8>(t.value);
        return smbus(fd, I2C_SMBUS_WRITE, t.command, I2C_SMBUS_BYTE_DATA, &data);
    case I2cTransfer::WriteWordData:
        data.word = t.value;
        return smbus(fd, I2C_SMBUS_WRITE, t.command, I2C_SMBUS_WORD_DATA, &data);
    case I2cTransfer::ReadBlockData: {
        if (t.length < 1 || t.length > BlockMax)
            return false;
        // For an I2C block read, the first block byte tells the kernel how many bytes to fetch,
        // and on return it holds how many were stored.
        data.block[0] = static_cast<quint8>(t.length);
        if (!smbus(fd, I2C_SMBUS_READ, t.command, I2C_SMBUS_I2C_BLOCK_DATA, &data)) {
            t.data.clear();
            return false;
        }
        // The count is capped at the requested length; for example, asking for 16 and getting 12
        // keeps 12 bytes and returns false.
        const int got = qMin<int>(data.block[0], t.length);
        t.data = QByteArray(reinterpret_cast<const char*>(data.block + 1), got);
        return got == t.length;
    }
    case I2cTransfer::WriteBlockData:
        if (t.data.isEmpty() || t.data.size() > BlockMax)
            return false;
        // The length goes first, then the payload is copied after it; at most BlockMax bytes fit.
        data.block[0] = static_cast<quint8>(t.data.size());
        std::memcpy(data.block + 1, t.data.constData(), static_cast<size_t>(t.data.size()));
        return smbus(fd, I2C_SMBUS_WRITE, t.command, I2C_SMBUS_I2C_BLOCK_DATA, &data);
    case I2cTransfer::Write: {
        ssize_t n;
        do {
            n = ::write(fd, t.data.constData(), static_cast<size_t>(t.data.size()));
        } while (n < 0 && errno == EINTR);
        // A short write counts as a failure.
        return n == t.data.size();
    }
    case I2cTransfer::Read: {
        if (t.length < 1 || t.length > BlockMax)
            return false;
        char buffer[BlockMax];
        ssize_t n;
        do {
            n = ::read(fd, buffer, static_cast<size_t>(t.length));
        } while (n < 0 && errno == EINTR);
        // A partial read keeps what arrived, as the interface promises, but still returns false.
        t.data = n > 0 ? QByteArray(buffer, static_cast<int>(n)) : QByteArray();
        return n == t.length;
    }
    }
    // Reached only for a kind value outside the enum.
    return false;
}
