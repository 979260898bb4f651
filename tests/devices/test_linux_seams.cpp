// The Linux bus and link under a temporary root: a missing device node, or a node that is not
// a device, fails with the devices' own log lines instead of touching the host.
#include "ad7997.h"
#include "boardtestsupport.h"
#include "i2c.h"
#include "i2cbus_linux.h"
#include "spiextension.h"
#include "spilink_linux.h"

#include <QDir>
#include <QFile>

namespace {
// Gives each test an empty temporary root and restores "/" in TearDown, so no device node of the
// host is reached.
class LinuxSeams : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        PathResolver::setRoot(m_dir.path());
    }
    void TearDown() override { PathResolver::setRoot(QStringLiteral("/")); }

    // A regular file where the device node would be: it opens, but no ioctl works on it.
    void plainFileAt(const QString& boardPath)
    {
        // The board path is mapped under the temporary root, and its parent directories are
        // created first.
        const QString path = PathResolver::resolve(boardPath);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // Opening WriteOnly creates an empty regular file, which is closed when file goes out of
        // scope.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir m_dir;
};
} // namespace

TEST_F(LinuxSeams, MissingI2cNodeFailsToOpen)
{
    I2cBusLinux linuxBus;
    I2C bus(&linuxBus);
    LogWatch log;
    // With /dev/i2c-1 absent, init returns -1, the bus reports not open, and exactly one line is
    // logged.
    EXPECT_EQ(bus.init(), -1);
    EXPECT_FALSE(bus.isOpen());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("ERROR, I2C open()")});
}

TEST_F(LinuxSeams, MissingSpiNodeFailsToOpen)
{
    SpiLinkLinux link;
    SpiExtension spi(&link);
    LogWatch log;
    // Only init logs here. The later getRV1Speed fails without adding a line.
    EXPECT_FALSE(spi.init());
    EXPECT_FALSE(spi.getRV1Speed());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Error init SPI")});
}

TEST_F(LinuxSeams, I2cNodeThatIsNotADeviceRefusesTheAddress)
{
    plainFileAt(QStringLiteral("/dev/i2c-1"));
    I2cBusLinux linuxBus;
    I2C bus(&linuxBus);
    const int fd = bus.init();
    ASSERT_GE(fd, 0);
    AD7997 adc(&linuxBus);
    LogWatch log;
    // The plain file opens, but selecting the ADC's address fails, and that failure logs the
    // device's line.
    EXPECT_FALSE(adc.init(fd));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("ERROR, I2C ioctl error for AD7997")});
    // Eight entries, one per ADC channel.
    bool valid[8] = {};
    float values[8] = {};
    EXPECT_FALSE(adc.readAdc(valid, values));
}

TEST_F(LinuxSeams, I2cTransfersOnANonDeviceFail)
{
    plainFileAt(QStringLiteral("/dev/i2c-1"));
    I2cBusLinux linuxBus;
    const int fd = linuxBus.openBus();
    ASSERT_GE(fd, 0);
    const I2cTransfer::Kind kinds[] = {I2cTransfer::WriteByte, I2cTransfer::WriteByteData,
                                       I2cTransfer::WriteWordData, I2cTransfer::ReadBlockData,
                                       I2cTransfer::WriteBlockData};
    for (I2cTransfer::Kind kind : kinds) {
        I2cTransfer t;
        t.kind = kind;
        t.data = QByteArray(4, '\x11');
        t.length = 4;
        // Streaming kind prints its enum value for a failing kind.
        EXPECT_FALSE(linuxBus.transfer(fd, t)) << kind;
    }
    I2cTransfer tooLong;
    tooLong.kind = I2cTransfer::Read;
    tooLong.length = 64;
    // A 64-byte Read fails too, and so does any transfer on fd -1 after the bus is closed.
    EXPECT_FALSE(linuxBus.transfer(fd, tooLong));
    linuxBus.closeBus(fd);
    EXPECT_FALSE(linuxBus.transfer(-1, tooLong));
}

TEST_F(LinuxSeams, SpiNodeThatIsNotADeviceRefusesTheMode)
{
    plainFileAt(QStringLiteral("/dev/spidev32766.0"));
    SpiLinkLinux link;
    SpiExtension spi(&link);
    LogWatch log;
    EXPECT_FALSE(spi.init());
    // Init stops at the first configuration request, so the log shows number 1.
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Error 1 SPI_IOC_MESSAGE")});
    // The failed init leaves the link closed.
    EXPECT_FALSE(spi.isOpen());
}

TEST_F(LinuxSeams, SpiTransferOnANonDeviceReportsTheError)
{
    plainFileAt(QStringLiteral("/dev/spidev32766.0"));
    SpiLinkLinux link;
    const int fd = link.openLink();
    ASSERT_GE(fd, 0);
    QByteArray rx;
    // exchange returns the errno value itself. An ioctl on a regular file fails with ENOTTY.
    EXPECT_EQ(link.exchange(fd, QByteArray(50, '\0'), rx, 1000000, 8), ENOTTY);
    link.closeLink(fd);
}
