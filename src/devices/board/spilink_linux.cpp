/*
 * Talks to the spidev node through ioctl requests, retrying each open and ioctl that a signal
 * interrupts.
 */
#include "spilink_linux.h"

#include "pathresolver.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <linux/spi/spidev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
// Repeats only while the call fails with EINTR; any other failure returns -1 with errno left set
// for the caller.
int ioctlRetrying(int fd, unsigned long request, void* arg)
{
    int r;
    do {
        r = ::ioctl(fd, request, arg);
    } while (r < 0 && errno == EINTR);
    return r;
}
} // namespace

int SpiLinkLinux::openLink()
{
    // The node's path goes through PathResolver::resolve before opening; O_CLOEXEC keeps the
    // descriptor out of child processes.
    const QByteArray path = PathResolver::resolve(QStringLiteral("/dev/spidev32766.0")).toLocal8Bit();
    int fd;
    do {
        fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void SpiLinkLinux::closeLink(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

bool SpiLinkLinux::configure(int fd, SpiSetting setting, bool write, quint32& value)
{
    if (fd < 0)
        return false;
    // Mode and word size travel as one byte, the speed as a 32-bit word.
    if (setting == SpiSetting::MaxSpeedHz) {
        // The speed ioctl takes a 32-bit word; for both read and write, speed holds the result
        // that is copied back into value.
        std::uint32_t speed = value;
        if (ioctlRetrying(fd, write ? SPI_IOC_WR_MAX_SPEED_HZ : SPI_IOC_RD_MAX_SPEED_HZ, &speed) < 0)
            return false;
        value = speed;
        return true;
    }
    // Mode and word size travel as one byte, so a value above 255 loses its upper bits.
    std::uint8_t byte = static_cast<std::uint8_t>(value);
    unsigned long request;
    if (setting == SpiSetting::Mode)
        request = write ? SPI_IOC_WR_MODE : SPI_IOC_RD_MODE;
    else
        request = write ? SPI_IOC_WR_BITS_PER_WORD : SPI_IOC_RD_BITS_PER_WORD;
    if (ioctlRetrying(fd, request, &byte) < 0)
        return false;
    value = byte;
    return true;
}

int SpiLinkLinux::exchange(int fd, const QByteArray& tx, QByteArray& rx, quint32 speedHz, quint8 bitsPerWord)
{
    if (fd < 0)
        return EBADF;
    // rx is sized to tx first, so the driver receives into a buffer as long as the one it sends.
    rx = QByteArray(tx.size(), '\0');
    spi_ioc_transfer transfer{};
    transfer.tx_buf = reinterpret_cast<std::uintptr_t>(tx.constData());
    transfer.rx_buf = reinterpret_cast<std::uintptr_t>(rx.data());
    transfer.len = static_cast<std::uint32_t>(tx.size());
    transfer.speed_hz = speedHz;
    transfer.bits_per_word = bitsPerWord;
    // One message holding one transfer; on failure errno becomes the returned error code.
    if (ioctlRetrying(fd, SPI_IOC_MESSAGE(1), &transfer) < 0)
        return errno;
    return 0;
}
