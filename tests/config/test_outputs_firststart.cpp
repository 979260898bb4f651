// A first start on an empty root: the output channel settings, the error log and the
// sensor up-time create exactly their files, and a second start leaves every byte as it is.
#include "errorcounter.h"
#include "outpu_channels_setup.h"
#include "sandboxroot.h"
#include "sensoruptimer.h"
#include "systemconfiguration.h"

#include <QMap>

namespace {
// Starts the output channel settings, the error counter and the sensor up-timer on an empty
// sandbox root, then checks which files appear and what they hold. contents maps every listed file
// to its bytes, so two snapshots can be compared as a whole. startOnce builds all three in one
// scope, so their start-up writes are done when it returns.
QMap<QString, QByteArray> contents(const SandboxRoot& root)
{
    QMap<QString, QByteArray> out;
    for (const QString& file : root.allFiles())
        out[file] = root.read(QLatin1Char('/') + file);
    return out;
}

void startOnce()
{
    Outpu_Channels_Setup channels;
    ErrorCounter counter;
    SensorUpTimer timer;
}
} // namespace

TEST(OutputsFirstStart, CreatesExactlyItsFilesAndASecondStartChangesNothing)
{
    // Resets the system type first, so the main-unit set of eight files is expected whatever an
    // earlier test left behind.
    SystemConfiguration::reset();
    SandboxRoot root;
    startOnce();
    EXPECT_EQ(root.allFiles(),
              (QStringList{"opt/log_files/Error_count_log", "opt/setup_files/LAN_channel_setup",
                           "opt/setup_files/Nmea_1_channel_setup", "opt/setup_files/Nmea_2_channel_setup",
                           "opt/setup_files/alarm_msg_types_setup", "opt/setup_files/channels_bauds_setup",
                           "opt/setup_files/channels_decimal_setup", "opt/setup_files/sensor_timer"}));
    const QMap<QString, QByteArray> first = contents(root);
    startOnce();
    EXPECT_EQ(contents(root), first);
}

TEST(OutputsFirstStart, ADisplayUnitWritesNoneOfTheMainUnitsFiles)
{
    SandboxRoot root;
    // The reset at the end puts the type back for the tests that follow.
    SystemConfiguration::setSystemType(SystemConfiguration::DisplayUnitType);
    {
        Outpu_Channels_Setup channels;
        ErrorCounter counter;
        SensorUpTimer timer;
        EXPECT_TRUE(channels.isEnabled(QStringLiteral("VBW"), QStringLiteral("LAN")));
        EXPECT_EQ(timer.getSerialNumber(), QStringLiteral("150000"));
    }
    EXPECT_TRUE(root.allFiles().isEmpty());
    SystemConfiguration::reset();
}
