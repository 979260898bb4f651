// Values of the setup records: hostile values are refused before they reach a file, the
// network configuration or a shell command; accepted values take their canonical form and
// reach the sentence identity; and the rules the records carry (ALR identifiers, output
// modes, averaging periods, ping indexes, aux vocabularies, calibration angles).
#include "setuprecordsfixture.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

using namespace setuptest;

namespace {
using ::PrintTo;
// Non-finite inputs for float setters that must refuse them.
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// ---------------------------------------------------------------------------------------
// Hostile values

struct HostileRow
{
    const char* name;
    // Makes one setter call and returns that setter's result; every row expects false.
    bool (*attempt)(Owners&);
};

class HostileValues : public SetupRecordsTest, public ::testing::WithParamInterface<HostileRow>
{
};

// Rows are grouped by record: addresses, identifiers, unit names, group and text fields, numeric
// ranges and missing-value markers, the aux table rules, and a reset level outside those accepted.
const HostileRow HostileRows[] = {
    {"AddressOctetAbove255", [](Owners& o) { return o.mx44.setIpAddress(QStringLiteral("999.1.1.1")); }},
    {"AddressWithLineBreak",
     [](Owners& o) { return o.mx44.setIpAddress(QStringLiteral("172.16.1.9\nreboot")); }},
    {"AddressWithThreeOctets", [](Owners& o) { return o.mx44.setIpAddress(QStringLiteral("172.16.1")); }},
    {"AddressWithShellText", [](Owners& o) { return o.mx44.setIpAddress(QStringLiteral("1.2.3.4;reboot")); }},
    {"AddressChangeOutOfRange",
     [](Owners& o) { return o.mx44.changeIpAddress(QStringLiteral("999.1.1.1")); }},
    {"AddressChangeWithBlank", [](Owners& o) { return o.mx44.changeIpAddress(QStringLiteral(" 10.0.0.1")); }},
    {"UnitSetupWithBadAddressChangesNothing",
     [](Owners& o) {
         // Only the address is out of range; the whole call must be refused, so the five valid
         // fields stay unchanged as well.
         return o.mx44.setMx44(QStringLiteral("999.1.1.1"), QStringLiteral("VD0001"), QStringLiteral("MISC"),
                               QStringLiteral("AS0001"), 1, QStringLiteral("C1"));
     }},
    {"UnitSetupWithBadGroupChangesNothing",
     [](Owners& o) {
         // A valid group name with a trailing line break, the one bad field among valid ones.
         return o.mx44.setMx44(QStringLiteral("10.0.0.1"), QStringLiteral("VD0001"), QStringLiteral("NAVD\n"),
                               QStringLiteral("AS0001"), 1, QStringLiteral("C1"));
     }},
    {"IdentifierWithHyphen", [](Owners& o) { return o.mx44.setLocalID(QStringLiteral("VD-101")); }},
    {"IdentifierWithComma", [](Owners& o) { return o.mx44.setLocalID(QStringLiteral("VD,101")); }},
    {"IdentifierWithBlank", [](Owners& o) { return o.mx44.setLocalID(QStringLiteral("VD 101")); }},
    {"IdentifierWithStar", [](Owners& o) { return o.mx44.setLocalID(QStringLiteral("VD*101")); }},
    {"IdentifierWithSmallLetters", [](Owners& o) { return o.mx44.setLocalID(QStringLiteral("vd0101")); }},
    {"IdentifierWithFiveDigits", [](Owners& o) { return o.mx44.setLocalID(QStringLiteral("VD12345")); }},
    {"IdentifierWithoutNumber", [](Owners& o) { return o.mx44.setLocalID(QStringLiteral("VD")); }},
    {"IdentifierWithSign", [](Owners& o) { return o.mx44.setLocalID(QStringLiteral("VD+101")); }},
    {"AlertDestinationWithSlash", [](Owners& o) { return o.mx44.setAlarmID(QStringLiteral("AS/101")); }},
    {"AlertDestinationEmpty", [](Owners& o) { return o.mx44.setAlarmID(QString()); }},
    {"PairedIdentifierWithLineBreak",
     [](Owners& o) { return o.vp.setPairedID(QStringLiteral("VD0101\r\n")); }},
    {"DisplayIdentifierWithDollar", [](Owners& o) { return o.vp.setLocalID(QStringLiteral("$I0102")); }},
    {"DisplayAddressOutOfRange", [](Owners& o) { return o.vp.setIpAddress(QStringLiteral("256.0.0.1")); }},
    {"UnitNameClimbingFolders",
     [](Owners& o) { return o.mx44.setUnitName(QStringLiteral("../../etc/cron")); }},
    {"UnitNameWithSlash", [](Owners& o) { return o.mx44.setUnitName(QStringLiteral("logs/x")); }},
    {"UnitNameWithLineBreak", [](Owners& o) { return o.mx44.setUnitName(QStringLiteral("Main\nUnit")); }},
    {"UnitNameWithCarriageReturn",
     [](Owners& o) { return o.mx44.setUnitName(QStringLiteral("Main\rUnit")); }},
    {"UnitNameHidden", [](Owners& o) { return o.mx44.setUnitName(QStringLiteral(".profile")); }},
    {"UnitNameDotDot", [](Owners& o) { return o.mx44.setUnitName(QStringLiteral("..")); }},
    {"UnitNameBlank", [](Owners& o) { return o.mx44.setUnitName(QStringLiteral("   ")); }},
    {"UnitNameWithSentenceDelimiter",
     [](Owners& o) { return o.mx44.setUnitName(QStringLiteral("Log,*7F")); }},
    {"UnitNameNotAscii", [](Owners& o) { return o.mx44.setUnitName(QStringLiteral("Br\u00fccke")); }},
    {"UnitNameTooLong", [](Owners& o) { return o.mx44.setUnitName(QString(33, QLatin1Char('A'))); }},
    {"DisplayNameClimbingFolders", [](Owners& o) { return o.vp.setUnitName(QStringLiteral("..\\..\\x")); }},
    {"UnknownGroup", [](Owners& o) { return o.mx44.setGroup(QStringLiteral("XXXX")); }},
    {"HardwareRevisionWithLineBreak",
     [](Owners& o) { return o.mx44.setHwVersion(QStringLiteral("B1\r\n")); }},
    {"DimmingWithSentenceStart", [](Owners& o) { return o.mx44.setRemoteDDC(QStringLiteral("$ON")); }},
    {"DisplayUnitOutOfRange", [](Owners& o) { return o.vp.setUnitsSpeed(3); }},
    {"DisplaySetupWithBadPairedIdChangesNothing",
     [](Owners& o) {
         // Only the paired ID is bad (it contains a slash); the refusal must leave every other
         // display field as it was.
         return o.vp.setVpK200(0, 2, QStringLiteral("10.0.0.8"), QStringLiteral("II0007"),
                               QStringLiteral("VD/0042"), QStringLiteral("SATD"), QStringLiteral("TX"), 3,
                               true, 4, true, QStringLiteral("Ready"), 5, 2, 1);
     }},
    {"PingLengthThree", [](Owners& o) { return o.rv2.setShalowWaterPingLenght(3); }},
    {"MaxSpeedNotANumber", [](Owners& o) { return o.rv2.setVesselMaxSpeed(NaN); }},
    {"MaxSpeedZero", [](Owners& o) { return o.rv2.setVesselMaxSpeed(0.0f); }},
    {"TonnageMissingValueMarker", [](Owners& o) { return o.rv2.setTonnage(FLT_MAX); }},
    {"DraftNegative", [](Owners& o) { return o.rv2.setDraft(-1.0f); }},
    {"AveragingMissingValueMarker", [](Owners& o) { return o.rv2.setAveragingTime(INT_MAX); }},
    {"SensorSetupWithOneBadValueChangesNothing",
     [](Owners& o) {
         // A whole-record setter with a value the record refuses; none of its fields may change.
         return o.rv2.setRv2(1.5f, 25.5f, 200.0f, 10.25f, 50000.0f, 30, 12, 1, false, false, 4, 5, 2.5f,
                             false);
     }},
    {"SecondSensorSetupNegative", [](Owners& o) { return o.rv2.setRv2Setup2(40, -1); }},
    {"AlertIdentifierNegative",
     [](Owners& o) { return o.alarmIds.setAlarmIDs(234, 235, -236, 237, 238, true, 5); }},
    {"AlertLimitInfinite",
     [](Owners& o) { return o.alarmLimits.setAlarmLimits(1.0f, 1.0f, Inf, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f); }},
    {"TotalNegative", [](Owners& o) { return o.trip.setTotal(-1.0f); }},
    {"TripNotANumber", [](Owners& o) { return o.trip.setTotalTrip(1.0f, NaN); }},
    {"CalibrationNotANumber",
     [](Owners& o) {
         // Only the first argument is NaN; the whole calibration must stay as it was.
         return o.calib.setCalibration(NaN, 0.0f, false, 0.0f, 0.0f, 5.0f, 5.0f, 20.0f, 20.0f, 0.0f, 0);
     }},
    {"OutputFunctionOnTheInputPin",
     [](Owners& o) { return o.aux.setFunctionName(3, QStringLiteral("StwPulseOutput")); }},
    {"PulseOutputOnAux3",
     [](Owners& o) { return o.aux.setFunctionName(QStringLiteral("Aux3"), QStringLiteral("Ping out")); }},
    {"UnknownFunction", [](Owners& o) { return o.aux.setFunctionName(0, QStringLiteral("Launch")); }},
    {"FunctionOfUnknownPin",
     [](Owners& o) { return o.aux.setFunctionName(QStringLiteral("Aux9"), QStringLiteral("AlarmOutput")); }},
    {"AuxCommandWithTooFewFunctions",
     [](Owners& o) {
         // Three names for a four-entry table.
         return o.aux.setFunctionNames(
             {QStringLiteral("AlarmOutput"), QStringLiteral("AlarmOutput"), QStringLiteral("AlarmOutput")});
     }},
    {"AuxCommandWithOneFunctionNotAllowed",
     [](Owners& o) {
         // StwPulseOutput in the third slot is outside Aux3's allowed functions, so the whole set
         // is refused even though the other three are allowed.
         return o.aux.setFunctionNames({QStringLiteral("AlarmOutput"), QStringLiteral("AlarmOutput"),
                                        QStringLiteral("StwPulseOutput"), QStringLiteral("Mute in")});
     }},
    {"AuxCommandWithUnknownFunctionIndex",
     [](Owners& o) {
         // intToFname gives an empty name outside 0 to 13, as the vocabulary test shows for 14 and
         // -1, so the fourth entry is unknown.
         return o.aux.setFunctionNames({MX44_Aux_Setup::intToFname(0), MX44_Aux_Setup::intToFname(1),
                                        MX44_Aux_Setup::intToFname(2), MX44_Aux_Setup::intToFname(99)});
     }},
    {"DuplicateAuxName", [](Owners& o) { return o.aux.setAuxName(0, QStringLiteral("Aux2")); }},
    {"PinNameWithPath", [](Owners& o) { return o.aux.setPinName(0, QStringLiteral("../gpio")); }},
    {"PinNumberNegative", [](Owners& o) { return o.aux.setPinNumber(0, -1); }},
    {"PinNumberBeyondTheController", [](Owners& o) { return o.aux.setPinNumber(0, 100000); }},
    {"DirectionTwo", [](Owners& o) { return o.aux.setAuxDirection(0, 2); }},
    {"AuxIndexOutsideTheTable", [](Owners& o) { return o.aux.setPinNumber(4, 20); }},
    {"PulsesPerMileZero", [](Owners& o) { return o.auxHandler.setPulsesPerMile(0); }},
    {"ResetLevelFive", [](Owners& o) { return o.mx44.getDefaults(5); }},
};
} // namespace

TEST_P(HostileValues, AreRefusedLoggedAndReachNoFileNorCommand)
{
    Owners o(ip.get());
    // Starting from a unit whose every value was changed means a refusal that fell back to
    // defaults would show up as a changed file.
    ASSERT_TRUE(changeEverything(o));
    const QMap<QString, QByteArray> before = everything();
    // Remembering the buffer length lets the search below look only at messages logged by this
    // attempt.
    const qsizetype logged = Logger::instance()->bufferedText().size();

    EXPECT_FALSE(GetParam().attempt(o));

    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(
        Logger::instance()->bufferedText().mid(logged).contains(QStringLiteral("Rejected setup value")));
    // What the owners hold is still what the files hold.
    for (const RecordRow& row : Records)
        ASSERT_TRUE(row.access->writeSetup(o));
    // Writing every record back reproducing the snapshot shows the refused call left no partial
    // change in memory either.
    EXPECT_EQ(everything(), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileValues, ::testing::ValuesIn(HostileRows), rowName<HostileRow>);

// ---------------------------------------------------------------------------------------
// Accepted values

TEST_F(SetupRecordsTest, IdentifiersAndAddressesAreStoredInTheirSentForm)
{
    Owners o(ip.get());
    // Short forms are widened: VD7 becomes VD0007 and AS101 becomes AS0101; the old local ID keeps
    // the default VD0101, and the source follows the new ID at once.
    EXPECT_TRUE(o.mx44.setLocalID(QStringLiteral("VD7")));
    EXPECT_EQ(o.mx44.getLocalID(), QStringLiteral("VD0007"));
    EXPECT_EQ(o.mx44.getOldLocalId(), QStringLiteral("VD0101"));
    EXPECT_EQ(SystemConfiguration::getSource(), QStringLiteral("VD0007"));
    EXPECT_TRUE(o.mx44.setAlarmID(QStringLiteral("AS101")));
    EXPECT_EQ(o.mx44.getAlarmID(), QStringLiteral("AS0101"));
    EXPECT_TRUE(o.mx44.setIpAddress(QStringLiteral("010.001.002.003")));
    EXPECT_EQ(o.mx44.getIpAddress(), QStringLiteral("10.1.2.3"));
    // VD0 is padded to VD0000 and becomes the destination.
    EXPECT_TRUE(o.vp.setPairedID(QStringLiteral("VD0")));
    EXPECT_EQ(SystemConfiguration::getDestination(), QStringLiteral("VD0000"));
    EXPECT_TRUE(setupFile(QStringLiteral("mx44_setup")).contains(R"("localID" : "VD0007")"));
}

TEST_F(SetupRecordsTest, UnitNameReachesTheServiceLogFileName)
{
    Owners o(ip.get());
    // Blanks, a hyphen and parentheses are accepted; the log file name is the unit name followed
    // by 00000001.txt.
    ASSERT_TRUE(o.mx44.setUnitName(QStringLiteral("Bridge-2 (fwd)")));
    EXPECT_EQ(Logger::instance()->getLogName(), QStringLiteral("Bridge-2 (fwd)00000001.txt"));
}

TEST_F(SetupRecordsTest, DecimalsFollowTheSensorSetup)
{
    Owners o(ip.get());
    // false gives one decimal and true gives two, both in the record and in the process-wide
    // setting.
    ASSERT_TRUE(o.rv2.setUseTwoDecimals(false));
    EXPECT_EQ(o.rv2.numberOfDecimals(), 1);
    EXPECT_EQ(SystemConfiguration::getNumberOfDecimals(), 1);
    ASSERT_TRUE(o.rv2.setUseTwoDecimals(true));
    EXPECT_EQ(SystemConfiguration::getNumberOfDecimals(), 2);
}

TEST_F(SetupRecordsTest, AddressReachesTheInterfaceOnlyThroughChangeIpAddress)
{
    Owners o(ip.get());
    // setIpAddress only stores the address: no command runs and the interface keeps its old
    // address.
    ASSERT_TRUE(o.mx44.setIpAddress(QStringLiteral("10.20.30.40")));
    EXPECT_TRUE(root.commands().isEmpty());
    EXPECT_EQ(ip->primaryInterface().getIpAddress(), QStringLiteral("172.16.5.20"));

    ASSERT_TRUE(o.mx44.changeIpAddress(QStringLiteral("UseExisting")));
    EXPECT_EQ(ip->primaryInterface().getIpAddress(), QStringLiteral("10.20.30.40"));
    EXPECT_TRUE(
        interfacesFile().contains("address 10.20.30.40\nnetmask 255.255.255.0\ngateway 10.20.30.1\n"));
    EXPECT_EQ(root.commands(), Restart);

    // The same address again: nothing to configure, nothing restarted.
    ASSERT_TRUE(o.mx44.changeIpAddress(QStringLiteral("10.20.30.40")));
    EXPECT_EQ(root.commands(), Restart);
}

TEST_F(SetupRecordsTest, OutputModeIsOnlyWrittenOnTheMainUnit)
{
    Owners o(ip.get());
    SystemConfiguration::setSystemType(SystemConfiguration::DisplayUnitType);
    // On the display unit type the setter changes the value in memory but leaves the file at its
    // defaults; after switching to the main unit type the same call writes it.
    ASSERT_TRUE(o.rv2.setOutputParams(QStringLiteral("SAT LOG")));
    EXPECT_EQ(o.rv2.getOutputParams(), QStringLiteral("SAT LOG"));
    EXPECT_EQ(setupFile(QStringLiteral("rv2_setup")), Rv2Default);
    SystemConfiguration::setSystemType(SystemConfiguration::MainUnitType);
    ASSERT_TRUE(o.rv2.setOutputParams(QStringLiteral("SAT LOG")));
    EXPECT_EQ(setupFile(QStringLiteral("rv2_setup")),
              withValues(Rv2Default, {{"outputParams", "\"SAT LOG\""}}));
}

// ---------------------------------------------------------------------------------------
// Received flags

namespace {
using ::PrintTo;
struct FlagRow
{
    const char* name;
    bool (*receive)(Owners&);
    // receive calls a whole-record setter, and flag reads that record's received flag.
    bool (*flag)(const Owners&);
};

class ReceivedFlags : public SetupRecordsTest, public ::testing::WithParamInterface<FlagRow>
{
};

// The second sensor setup has its own flag, so its row calls setRv2Setup2 directly instead of a
// fixture change helper.
const FlagRow FlagRows[] = {
    {"SensorSetup", &changeRv2, [](const Owners& o) { return o.rv2.getSetupReceivedFlag(); }},
    {"SecondSensorSetup", [](Owners& o) { return o.rv2.setRv2Setup2(40, 20); },
     [](const Owners& o) { return o.rv2.getSetup2ReceivedFlag(); }},
    {"UnitSetup", &changeMx44, [](const Owners& o) { return o.mx44.getSetupReceivedFlag(); }},
    {"DisplaySetup", &changeVp, [](const Owners& o) { return o.vp.getSetupReceivedFlag(); }},
    {"AlertIdentifiers", &changeAlarmIds, [](const Owners& o) { return o.alarmIds.getSetupReceivedFlag(); }},
    {"AlertLimits", &changeAlarmLimits, [](const Owners& o) { return o.alarmLimits.getSetupReceivedFlag(); }},
    {"TripAndTotal", &changeTrip, [](const Owners& o) { return o.trip.getSetupReceivedFlag(); }},
    {"Calibration", &changeCalibration, [](const Owners& o) { return o.calib.getSetupReceivedFlag(); }},
    {"AuxTable", &changeAux, [](const Owners& o) { return o.aux.getSetupReceivedFlag(); }},
};
} // namespace

TEST_P(ReceivedFlags, AreSetByTheWholeRecordSetterOnly)
{
    Owners o(ip.get());
    // The flag is down after a fresh start, so a raised flag can only come from the receive call.
    EXPECT_FALSE(GetParam().flag(o));
    ASSERT_TRUE(GetParam().receive(o));
    EXPECT_TRUE(GetParam().flag(o));
}

INSTANTIATE_TEST_SUITE_P(Rows, ReceivedFlags, ::testing::ValuesIn(FlagRows), rowName<FlagRow>);

TEST_F(SetupRecordsTest, RefusedWholeRecordSetterLeavesTheFlagDown)
{
    Owners o(ip.get());
    // Each refused whole-record setter must leave its own flag down.
    EXPECT_FALSE(o.alarmLimits.setAlarmLimits(NaN, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(o.alarmLimits.getSetupReceivedFlag());
    EXPECT_FALSE(o.rv2.setRv2Setup2(-1, 5));
    EXPECT_FALSE(o.rv2.getSetup2ReceivedFlag());
}

// ---------------------------------------------------------------------------------------
// Alert identifiers

namespace {
using ::PrintTo;
struct AlrRow
{
    const char* name;
    int stored;
    bool from;
    bool to;
    // The identifiers are stored with ALR at from, ALR is switched to to, and all five identifiers
    // must then equal expected.
    int expected;
};

class AlrStyle : public SetupRecordsTest, public ::testing::WithParamInterface<AlrRow>
{
};

// Switching on takes the value modulo 1000 (10234 gives 234, 17 stays 17). Switching off adds
// 10000 only up to 999 (234 gives 10234, 999 gives 10999, 1500 stays). An unchanged setting
// converts nothing.
const AlrRow AlrRows[] = {
    {"OnTakesModulo1000", 10234, false, true, 234},
    {"OffAdds10000", 234, true, false, 10234},
    {"OffLeavesIdentifiersAbove999", 1500, true, false, 1500},
    {"OffAdds10000To999", 999, true, false, 10999},
    {"OnLeavesSmallIdentifiers", 17, false, true, 17},
    {"SameValueLeavesIdentifiers", 10234, false, false, 10234},
};
} // namespace

TEST_P(AlrStyle, ConvertsTheIdentifiersOnChange)
{
    AlarmIDs_Setup ids;
    const int v = GetParam().stored;
    // All five identifiers get the same value; the last argument is the escalation time.
    ASSERT_TRUE(ids.setAlarmIDs(v, v, v, v, v, GetParam().from, 5));
    ASSERT_TRUE(ids.setUseALR(GetParam().to));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ids.getAlarmIDbyIndex(i), GetParam().expected) << i;
    EXPECT_EQ(ids.getUseALR(), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(Rows, AlrStyle, ::testing::ValuesIn(AlrRows), rowName<AlrRow>);

TEST_F(SetupRecordsTest, AlertIdentifiersOnAndOffAgainComeBack)
{
    AlarmIDs_Setup ids;
    // The defaults written with ALR off use identifiers 10234 to 10238; switching on writes
    // AlarmIdsDefault, and switching off again brings back the 10000 forms.
    ids.getDefaults();
    EXPECT_EQ(
        setupFile(QStringLiteral("alarm_ids_setup")),
        R"({ "escalationTime" : 5, "sogHighAlarmID" : 10236, "sogLowAlarmID" : 10237, )"
        R"("stwHighAlarmID" : 10234, "stwLowAlarmID" : 10235, "systemAlarmID" : 10238, "useALR" : false })");
    ASSERT_TRUE(ids.setUseALR(true));
    EXPECT_EQ(setupFile(QStringLiteral("alarm_ids_setup")), AlarmIdsDefault);
    ASSERT_TRUE(ids.setUseALR(false));
    EXPECT_EQ(ids.getStwHighAlarmID(), 10234);
    EXPECT_EQ(ids.getSystemAlarmID(), 10238);
}

TEST_F(SetupRecordsTest, AlertIdentifiersByIndexAndBack)
{
    AlarmIDs_Setup ids;
    // Index order is not identifier order: index 0 is the low-water alarm 235 and index 1 the
    // high-water alarm 234, and the same swap applies to ground speed.
    const struct
    {
        int index;
        int id;
        AlarmSource source;
    } expected[] = {{0, 235, ALARM_LOW_SPEED_WATER},
                    {1, 234, ALARM_HIGH_SPEED_WATER},
                    {2, 237, ALARM_LOW_SPEED_GROUND},
                    {3, 236, ALARM_HIGH_SPEED_GROUND},
                    {4, 238, ALARM_SYSTEM}};
    for (const auto& e : expected) {
        EXPECT_EQ(ids.getAlarmIDbyIndex(e.index), e.id);
        EXPECT_EQ(ids.getAlarmSouceByAlarmID(e.id), e.source);
    }
    // An index outside 0 to 4 gives 0, and an unknown identifier gives UNKNOWN_SOURCE.
    EXPECT_EQ(ids.getAlarmIDbyIndex(5), 0);
    EXPECT_EQ(ids.getAlarmIDbyIndex(-1), 0);
    EXPECT_EQ(ids.getAlarmSouceByAlarmID(999), UNKNOWN_SOURCE);
}

// ---------------------------------------------------------------------------------------
// Sensor setup rules

namespace {
using ::PrintTo;
struct OutputRow
{
    const char* name;
    const char* text;
    int asInt;
};

class OutputModes : public SetupRecordsTest, public ::testing::WithParamInterface<OutputRow>
{
};

// Only the exact texts SOG + STW and SAT LOG give 1 and 2; any other text, whether differently
// cased or empty, gives 0.
const OutputRow OutputRows[] = {
    {"SogAndStw", "SOG + STW", 1},    {"SatLog", "SAT LOG", 2},   {"FirstStartSogOnly", "SOG only", 0},
    {"SetterSogOnly", "SOG Only", 0}, {"AnyOtherText", "STW", 0}, {"Empty", "", 0},
    {"CaseMatters", "sat log", 0},
};
} // namespace

TEST_P(OutputModes, ConvertToTheirNumber)
{
    EXPECT_EQ(RV2_Setup::outputParamsToInt(QString::fromLatin1(GetParam().text)), GetParam().asInt);
}

INSTANTIATE_TEST_SUITE_P(Rows, OutputModes, ::testing::ValuesIn(OutputRows), rowName<OutputRow>);

TEST_F(SetupRecordsTest, OutputModeFromItsNumber)
{
    RV2_Setup rv2;
    const struct
    {
        int value;
        const char* text;
    } expected[] = {{2, "SAT LOG"}, {1, "SOG + STW"}, {0, "SOG Only"}, {7, "SOG Only"}, {-1, "SOG Only"}};
    for (const auto& e : expected) {
        ASSERT_TRUE(rv2.setOutputParamsFromInt(e.value));
        EXPECT_EQ(rv2.getOutputParams(), QLatin1String(e.text)) << e.value;
        EXPECT_EQ(rv2.getOutputParamsToInt(), e.value == 1 || e.value == 2 ? e.value : 0);
    }
    // An unknown text passed to the setter is stored as SOG Only, not as given.
    ASSERT_TRUE(rv2.setOutputParams(QStringLiteral("anything\n")));
    EXPECT_EQ(rv2.getOutputParams(), QStringLiteral("SOG Only"));
}

namespace {
using ::PrintTo;
struct TonnageRow
{
    const char* name;
    float tonnage;
    RV2_Setup::AveragingTimes times;
};

class TonnageAveraging : public SetupRecordsTest, public ::testing::WithParamInterface<TonnageRow>
{
};

// Tonnage bands: up to 1000 inclusive gives the first set of periods, above 1000 up to 50000
// inclusive the second, and above 50000 the third.
const TonnageRow TonnageRows[] = {
    {"Empty", 0.0f, {25, 10, 15, 5}},           {"Exactly1000", 1000.0f, {25, 10, 15, 5}},
    {"Above1000", 1000.5f, {30, 15, 20, 10}},   {"Exactly50000", 50000.0f, {30, 15, 20, 10}},
    {"Above50000", 50001.0f, {35, 20, 25, 15}},
};
} // namespace

TEST_P(TonnageAveraging, StoresTheFourPeriods)
{
    RV2_Setup rv2;
    ASSERT_TRUE(rv2.setTonnage(GetParam().tonnage));
    ASSERT_TRUE(rv2.applyAveragingFromTonnage());
    const RV2_Setup::AveragingTimes& t = GetParam().times;
    EXPECT_EQ(rv2.getStwAveragingTime(), t.stwAveragingTime);
    EXPECT_EQ(rv2.getStwLowSpeedAveragingTime(), t.stwLowSpeedAveragingTime);
    EXPECT_EQ(rv2.getAveragingTime(), t.averagingTime);
    EXPECT_EQ(rv2.getLowSpeedAveragingTime(), t.lowSpeedAveragingTime);
    // A freshly built record reads the file, showing that applyAveragingFromTonnage also wrote the
    // periods.
    RV2_Setup reread;
    EXPECT_EQ(reread.getLowSpeedAveragingTime(), t.lowSpeedAveragingTime);
    EXPECT_EQ(reread.getStwAveragingTime(), t.stwAveragingTime);
}

INSTANTIATE_TEST_SUITE_P(Rows, TonnageAveraging, ::testing::ValuesIn(TonnageRows), rowName<TonnageRow>);

TEST_F(SetupRecordsTest, AveragingPeriodInUse)
{
    RV2_Setup rv2;
    ASSERT_TRUE(rv2.setGpsStillAveragingTime(90));
    // In normal mode the periods in use are 20 s for SOG and 30 s for STW, and in low-speed mode
    // 10 s and 15 s.
    EXPECT_EQ(rv2.getCurrentSogAveragingTime(NormalAvr), 20);
    EXPECT_EQ(rv2.getCurrentStwAveragingTime(NormalAvr), 30);
    EXPECT_EQ(rv2.getCurrentSogAveragingTime(LowSpeedAvr), 10);
    EXPECT_EQ(rv2.getCurrentStwAveragingTime(LowSpeedAvr), 15);
    // The stored GPS-still period is not the one used.
    EXPECT_EQ(rv2.getCurrentSogAveragingTime(GPS_StillAvr), 60);
    EXPECT_EQ(rv2.getCurrentStwAveragingTime(GPS_StillAvr), 60);
}

TEST_F(SetupRecordsTest, PingLengthIndexes)
{
    const struct
    {
        int length;
        int index;
    } expected[] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}, {3, 3}};
    for (const auto& e : expected)
        EXPECT_EQ(RV2_Setup::pingLenghtIndex(e.length), e.index) << e.length;
    RV2_Setup rv2;
    // A fresh record has shallow index 1 (length 2) and deep index 3.
    EXPECT_EQ(rv2.getShalowWaterPingLenghtIndex(), 1);
    EXPECT_EQ(rv2.getDepthWaterPingLenghtIndex(), 3);
    EXPECT_EQ(rv2.getShallowPowerLevel(), 3.0f);
    EXPECT_TRUE(rv2.isEnabledGpsSogOnLostBottom());
}

// ---------------------------------------------------------------------------------------
// Aux vocabularies

namespace {
using ::PrintTo;
struct AllowedRow
{
    const char* name;
    const char* aux;
    QStringList allowed;
};

class AllowedFunctions : public ::testing::TestWithParam<AllowedRow>
{
};

// Aux1 and Aux2 allow all ten output functions; Aux3 drops both pulse outputs, the fitness output
// and ping out; Aux4 allows only the three inputs plus Disabled; unknown or lower-case pin names
// give an empty list.
const AllowedRow AllowedRows[] = {
    {"Aux1AllOutputs",
     "Aux1",
     {"StwPulseOutput", "SogPulseOutput", "AlarmBeepOutput", "AlarmOutput", "FittnesOutput",
      "PowerFailureOutput", "SpeedLimit", "SynchOut", "Ping out", "Disabled"}},
    {"Aux2AllOutputs",
     "Aux2",
     {"StwPulseOutput", "SogPulseOutput", "AlarmBeepOutput", "AlarmOutput", "FittnesOutput",
      "PowerFailureOutput", "SpeedLimit", "SynchOut", "Ping out", "Disabled"}},
    {"Aux3OutputsWithoutPulses",
     "Aux3",
     {"AlarmBeepOutput", "AlarmOutput", "PowerFailureOutput", "SpeedLimit", "SynchOut", "Disabled"}},
    {"Aux4OnlyInputs", "Aux4", {"Alarm acknowledge", "Alarm silence", "Mute in", "Disabled"}},
    {"UnknownPinNothing", "Aux5", {}},
    {"NameIsCaseSensitive", "aux1", {}},
};
} // namespace

TEST_P(AllowedFunctions, ListInputsThenOutputsInVocabularyOrder)
{
    EXPECT_EQ(MX44_Aux_Setup::getAllowedFunctions(QString::fromLatin1(GetParam().aux)), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(Rows, AllowedFunctions, ::testing::ValuesIn(AllowedRows), rowName<AllowedRow>);

TEST(AuxVocabulary, FunctionNumbersRunThroughOutputsThenInputs)
{
    // Outputs are numbered 0 to 9, with Disabled at 9, and inputs 10 to 13, with Disabled again at
    // 13; an unknown name gives -1.
    EXPECT_EQ(MX44_Aux_Setup::functionNameToInt(QStringLiteral("StwPulseOutput")), 0);
    EXPECT_EQ(MX44_Aux_Setup::functionNameToInt(QStringLiteral("Disabled")), 9);
    EXPECT_EQ(MX44_Aux_Setup::functionNameToInt(QStringLiteral("Alarm acknowledge")), 10);
    EXPECT_EQ(MX44_Aux_Setup::functionNameToInt(QStringLiteral("Mute in")), 12);
    EXPECT_EQ(MX44_Aux_Setup::functionNameToInt(QStringLiteral("Unknown")), -1);
    for (int i = 0; i < 14; ++i) {
        const QString name = MX44_Aux_Setup::intToFname(i);
        ASSERT_FALSE(name.isEmpty()) << i;
        // "Disabled" is in both lists; its number is the output one.
        EXPECT_EQ(MX44_Aux_Setup::functionNameToInt(name), i == 13 ? 9 : i);
    }
    EXPECT_EQ(MX44_Aux_Setup::intToFname(13), QStringLiteral("Disabled"));
    EXPECT_TRUE(MX44_Aux_Setup::intToFname(14).isEmpty());
    EXPECT_TRUE(MX44_Aux_Setup::intToFname(-1).isEmpty());
    EXPECT_EQ(MX44_Aux_Setup::auxNameToInt(QStringLiteral("Aux1")), 0);
    EXPECT_EQ(MX44_Aux_Setup::auxNameToInt(QStringLiteral("Aux4")), 3);
    EXPECT_EQ(MX44_Aux_Setup::auxNameToInt(QStringLiteral("Aux0")), -1);
    // Only the exact text Out gives 0, and any other text, even out, gives 1; in reverse, 0 gives
    // Out and every other number gives In.
    EXPECT_EQ(MX44_Aux_Setup::directionToInt(QStringLiteral("Out")), 0);
    EXPECT_EQ(MX44_Aux_Setup::directionToInt(QStringLiteral("In")), 1);
    EXPECT_EQ(MX44_Aux_Setup::directionToInt(QStringLiteral("out")), 1);
    EXPECT_EQ(MX44_Aux_Setup::intToDirection(0), QStringLiteral("Out"));
    EXPECT_EQ(MX44_Aux_Setup::intToDirection(5), QStringLiteral("In"));
}

TEST_F(SetupRecordsTest, AuxTableColumnsAndLookups)
{
    MX44_Aux_Setup aux;
    // The default table has four entries: two pulse outputs, the power-failure output, and the
    // alarm-acknowledge input on Aux4.
    EXPECT_EQ(aux.getAuxCount(), 4);
    EXPECT_EQ(aux.getAuxNames(), QStringList({"Aux1", "Aux2", "Aux3", "Aux4"}));
    EXPECT_EQ(aux.getFunctionNames(),
              QStringList({"SogPulseOutput", "StwPulseOutput", "PowerFailureOutput", "Alarm acknowledge"}));
    EXPECT_EQ(aux.getAuxDirections(), QStringList({"Out", "Out", "Out", "In"}));
    EXPECT_EQ(aux.getAuxDirectionInt(3), 1);
    EXPECT_EQ(aux.getPinName(1), QStringLiteral("A16"));
    EXPECT_EQ(aux.getPinNumber(2), 17);
    EXPECT_EQ(aux.getFunctionName(QStringLiteral("Aux3")), QStringLiteral("PowerFailureOutput"));
    // An unknown aux name or an index outside the table gives Disabled as its function and -1 as
    // its pin number.
    EXPECT_EQ(aux.getFunctionName(QStringLiteral("Aux7")), QStringLiteral("Disabled"));
    EXPECT_EQ(aux.getFunctionName(9), QStringLiteral("Disabled"));
    EXPECT_EQ(aux.getPinNumber(9), -1);
    // Both pulse entries may carry the same function; the reread shows the changes reached the
    // file.
    ASSERT_TRUE(aux.setFunctionName(QStringLiteral("Aux2"), QStringLiteral("SogPulseOutput")));
    ASSERT_TRUE(aux.setFunctionName(3, QStringLiteral("Disabled")));
    MX44_Aux_Setup reread;
    EXPECT_EQ(reread.getFunctionNames(),
              QStringList({"SogPulseOutput", "SogPulseOutput", "PowerFailureOutput", "Disabled"}));
}

// ---------------------------------------------------------------------------------------
// Installation calibration

TEST_F(SetupRecordsTest, CalibrationAnglesInDegreesAndRadians)
{
    calibration c;
    // False on the defaults, true once the four angles are set, and false again when only the
    // offset angle returns to 0.
    EXPECT_FALSE(c.allowWcCalculation());
    ASSERT_TRUE(c.setInstalationAngle(90.0f));
    ASSERT_TRUE(c.setSTW_offsetAngle(-45.0f));
    ASSERT_TRUE(c.setPitch(180.0f));
    ASSERT_TRUE(c.setRoll(-30.0f));
    EXPECT_TRUE(c.allowWcCalculation());
    // The offset angle counts only when switched on.
    EXPECT_EQ(c.getSTW_offsetAngleDeg(), 90.0f);
    // Degrees convert to radians: 90 gives pi/2, 180 gives pi, -30 gives -pi/6, and -45 gives
    // -pi/4 once the offset is on.
    EXPECT_FLOAT_EQ(c.getInstalationAngleRad(), std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(c.getPitchOffsetRad(), std::numbers::pi_v<float>);
    EXPECT_FLOAT_EQ(c.getRollOffsetRad(), -std::numbers::pi_v<float> / 6);
    ASSERT_TRUE(c.setIs_STW_offsetOn(true));
    EXPECT_EQ(c.getSTW_offsetAngleDeg(), -45.0f);
    EXPECT_FLOAT_EQ(c.getSTW_offsetAngleRad(), -std::numbers::pi_v<float> / 4);
    ASSERT_TRUE(c.setSTW_offsetAngle(0.0f));
    EXPECT_FALSE(c.allowWcCalculation());
}

TEST_F(SetupRecordsTest, CalibrationDefaultsKeepStopOnGps)
{
    calibration c;
    // The third argument turns stop-on-GPS on; getDefaults then resets every other field but keeps
    // it.
    ASSERT_TRUE(c.setCalibration(1, 2, true, 3, 4, 5, 6, 7, 8, 9, 1));
    ASSERT_TRUE(c.getDefaults());
    EXPECT_TRUE(c.getStopOnGPS());
    EXPECT_EQ(setupFile(QStringLiteral("calibration_coeff")),
              withValues(CalibrationDefault, {{"stopOnGPS", "true"}}));
}

// ---------------------------------------------------------------------------------------
// Display record

TEST_F(SetupRecordsTest, DisplaySetupLeavesStandbyAndUnitTexts)
{
    VP_K_200_Setup vp;
    ASSERT_TRUE(vp.setSystemInStandby(true));
    ASSERT_TRUE(vp.setStandbyBrightnessLevel(9));
    // After the earlier standby setters, this call leaves standby off with brightness 2 and colour
    // 255, and its unit numbers give the texts ftm and miph.
    ASSERT_TRUE(vp.setVpK200(1, 1, QStringLiteral("172.16.1.50"), QStringLiteral("II0003"),
                             QStringLiteral("VD0101"), QStringLiteral("NAVD"), QStringLiteral("RX"), 0, false,
                             0, false, QStringLiteral("Not available."), 3, 1, 2));
    EXPECT_FALSE(vp.getSystemInStandby());
    EXPECT_EQ(vp.getStandbyBrightnessLevel(), 2);
    EXPECT_EQ(vp.getStandbyColorLevel(), 255);
    EXPECT_EQ(vp.getUnitsDepthString(), QStringLiteral("ftm"));
    EXPECT_EQ(vp.getUnitsSpeedString(), QStringLiteral("miph"));
    EXPECT_EQ(SystemConfiguration::getDisplayLocalID(), QStringLiteral("II0003"));
    // Depth unit 2 gives ft and speed unit 0 gives kn.
    ASSERT_TRUE(vp.setUnitsDepth(2));
    ASSERT_TRUE(vp.setUnitsSpeed(0));
    EXPECT_EQ(vp.getUnitsDepthString(), QStringLiteral("ft"));
    EXPECT_EQ(vp.getUnitsSpeedString(), QStringLiteral("kn"));
}
