// Reset levels: starting from a unit whose every setting was changed, each level rewrites
// exactly the fields it owns and leaves every other byte of every setup file as it was.
#include "setuprecordsfixture.h"

using namespace setuptest;

namespace {
using ::PrintTo;
// Files a level rewrites, with their text afterwards; every other file keeps its bytes.
struct ResetRow
{
    const char* name;
    int level;
    bool accepted;
    QMap<QString, QByteArray> rewritten;
    // The unit's interface address afterwards.
    const char* interfaceAddress;
};

class ResetLevels : public SetupRecordsTest, public ::testing::WithParamInterface<ResetRow>
{
};

// Level 0 and 1 leave the identity but set the alert destination, hardware revision and the
// low-speed correction back.
const QByteArray Mx44OperatingReset = withValues(
    Mx44Changed, {{"alarmID", "\"AS0101\""}, {"hwVersion", "\"B1\""}, {"lowSpeedGPS_Correction", "true"}});
// Level 2 and 7 keep the serial number and the update mode; the first-run marker is set again.
const QByteArray Mx44IdentityReset = withValues(Mx44Changed, {{"alarmID", "\"AS0101\""},
                                                              {"firstRunLowSpeedGps", "true"},
                                                              {"group", "\"NAVD\""},
                                                              {"hwVersion", "\"B1\""},
                                                              {"localID", "\"VD0101\""},
                                                              {"lowSpeedGPS_Correction", "true"},
                                                              {"remoteDDC", "\"OFF\""},
                                                              {"unitName", "\"Main Unit\""}});
// The calibration defaults keep the stop-on-GPS option.
const QByteArray CalibrationReset = withValues(CalibrationDefault, {{"stopOnGPS", "true"}});
// The display record's defaults keep address (not level 2 here), serial number and standby levels.
const QByteArray VpFirstStartReset = withValues(VpDefault, {{"ipAddress", "\"10.0.0.8\""},
                                                            {"serialNumber", "4321"},
                                                            {"standbyBrightnessLevel", "7"},
                                                            {"standbyColorLevel", "128"}});

const ResetRow Rows[] = {
    {"Level0OperatingSettings",
     0,
     true,
     {{"rv2_setup", withValues(Rv2Default, {{"vesselMaxSpeed", "25.5"}})},
      {"mx44_setup", Mx44OperatingReset},
      {"alarm_ids_setup", AlarmIdsDefault},
      {"alarm_limits_setup", AlarmLimitsDefault}},
     "10.0.0.7"},
    {"Level1AddsMaxSpeedAndInstallationCalibration",
     1,
     true,
     {{"rv2_setup", Rv2Default},
      {"mx44_setup", Mx44OperatingReset},
      {"alarm_ids_setup", AlarmIdsDefault},
      {"alarm_limits_setup", AlarmLimitsDefault},
      {"calibration_coeff", CalibrationReset}},
     "10.0.0.7"},
    {"Level2AddsIdentityAddressAuxTableAndTrip",
     2,
     true,
     {{"rv2_setup", Rv2Default},
      {"mx44_setup", withValues(Mx44IdentityReset, {{"ipAddress", "\"172.16.1.101\""}})},
      {"alarm_ids_setup", AlarmIdsDefault},
      {"alarm_limits_setup", AlarmLimitsDefault},
      {"calibration_coeff", CalibrationReset},
      {"mx44_aux_setup", AuxDefault},
      {"total_trip_setup", TripDefault}},
     "172.16.1.101"},
    {"Level7IsLevel2WithoutTheAddressPlusDisplayAndPulses",
     7,
     true,
     {{"rv2_setup", Rv2Default},
      {"mx44_setup", Mx44IdentityReset},
      {"vp_k_200_setup", VpFirstStartReset},
      {"alarm_ids_setup", AlarmIdsDefault},
      {"alarm_limits_setup", AlarmLimitsDefault},
      {"calibration_coeff", CalibrationReset},
      {"mx44_aux_setup", AuxDefault},
      {"total_trip_setup", TripDefault},
      {"mx44_aux_handler_setup", AuxHandlerDefault}},
     "10.0.0.7"},
    {"UnknownLevelChangesNothing", 3, false, {}, "10.0.0.7"},
    {"NegativeLevelChangesNothing", -1, false, {}, "10.0.0.7"},
};
} // namespace

TEST_P(ResetLevels, RewriteExactlyTheirFields)
{
    {
        Owners o(ip.get());
        ASSERT_TRUE(changeEverything(o));
    }
    QMap<QString, QByteArray> before;
    for (const RecordRow& record : Records)
        before.insert(QString::fromLatin1(record.file), setupFile(QString::fromLatin1(record.file)));
    const QByteArray commandsBefore = root.commands();

    {
        Owners o(ip.get());
        for (const RecordRow& record : Records)
            EXPECT_EQ(record.access->resetToDefault(o, GetParam().level), GetParam().accepted) << record.file;
    }

    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(setupFile(it.key()), GetParam().rewritten.value(it.key(), it.value()))
            << it.key().toStdString();
    EXPECT_EQ(ip->primaryInterface().getIpAddress(), QLatin1String(GetParam().interfaceAddress));
    const bool addressChanged = QLatin1String(GetParam().interfaceAddress) != QLatin1String("10.0.0.7");
    EXPECT_EQ(root.commands(), commandsBefore + (addressChanged ? Restart : QByteArray()));
    if (addressChanged) {
        EXPECT_TRUE(interfacesFile().contains(QByteArray("address ") + GetParam().interfaceAddress + "\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ResetLevels, ::testing::ValuesIn(Rows), rowName<ResetRow>);
