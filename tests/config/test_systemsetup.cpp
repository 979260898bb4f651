// The configuration commands of the displays as the system setup receives them: what is
// stored, the sentence that answers, the signals, and the commands that are refused whole.
#include "clock.h"
#include "deviceinfo.h"
#include "ip_handler.h"
#include "logger.h"
#include "msgicm.h"
#include "msgidm.h"
#include "msgver.h"
#include "nmeafield.h"
#include "rows.h"
#include "sandboxnetinterfacesource.h"
#include "sandboxroot.h"
#include "systemconfiguration.h"
#include "systemsetup.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QSignalSpy>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QByteArray NetJson =
    R"({"eth0": {"address": "172.16.5.20", "netmask": "255.255.255.0", "mac": "00:1E:C0:12:34:56"}})";

// "$PTRVICM,0,<command>,<values>*hh\r\n" built the way a display writes it.
QString icmText(int command, const QList<int>& values)
{
    // Each value becomes one field, and NMEA_NA_INT becomes an empty field: command 12 with {1250,
    // NMEA_NA_INT, 3} gives "PTRVICM,0,12,1250,,3" before the checksum is added.
    QString body = QStringLiteral("PTRVICM,0,%1").arg(command);
    for (int v : values)
        body += v == NMEA_NA_INT ? QStringLiteral(",") : QStringLiteral(",%1").arg(v);
    return NmeaMessage::addCrcToMsgBuffer(body);
}

// Every test gets a fresh sandbox root, IP handler and SystemSetup, and collects what the setup
// emits on its UDP output as text in sent.
class SystemSetupTest : public ::testing::Test
{
protected:
    SystemSetupTest()
    {
        // The process-wide configuration is reset before anything is built, and again in the
        // destructor, so values stored by one test cannot leak into the next.
        SystemConfiguration::reset();
        root.write(QStringLiteral("/sim/net.json"), NetJson);
        root.mkdir(QStringLiteral("/etc/network"));
        ip = std::make_unique<IP_handler>(std::make_unique<SandboxNetInterfaceSource>());
        ip->readIterfaces();
        setup = std::make_unique<SystemSetup>(ip.get());
        // The lambda captures the buffer text and then deletes the message, so no emitted sentence
        // outlives the handler; sender and receiver share a thread, so sent is already filled when
        // command() returns.
        QObject::connect(setup.get(), &SystemSetup::sigSendSingleOnUdpOutput, [this](NmeaMessage* m) {
            sent.append(m->getMsgBuffer());
            delete m;
        });
    }
    ~SystemSetupTest() override
    {
        // The setup is destroyed before the configuration reset, while the IP handler it was built
        // with still exists.
        setup.reset();
        SystemConfiguration::reset();
    }

    void command(int number, const QList<int>& values)
    {
        // The message is created on the heap and passed straight to the slot; the test keeps no
        // pointer to it.
        setup->slotSystemSetupMessage(new MsgICM(number, values));
    }

    // Every file of the unit with its contents, to show that a refused command wrote nothing.
    QMap<QString, QByteArray> unitFiles() const
    {
        // allFiles returns paths without a leading slash, so the prefixes are written that way and
        // the slash is put back for read; /sim and the command log fall outside both prefixes and
        // are not compared.
        QMap<QString, QByteArray> files;
        for (const QString& file : root.allFiles()) {
            if (file.startsWith(QLatin1String("opt/setup_files")) || file.startsWith(QLatin1String("etc/")))
                files.insert(file, root.read(QLatin1Char('/') + file));
        }
        return files;
    }

    SandboxRoot root;
    std::unique_ptr<IP_handler> ip;
    std::unique_ptr<SystemSetup> setup;
    QStringList sent;
};

// ---------------------------------------------------------------------------------------
// Accepted commands

struct CommandRow
{
    // The row name also becomes the test name, so gtest allows only letters, digits and
    // underscores in it.
    const char* name;
    int number;
    QList<int> values;
    // When this is empty and number is RV2setupCommand, the test expects the two sentences built
    // from the stored vessel setup instead of no output.
    QString answer; // empty: nothing is sent
    // Checks a few stored fields after the command; rows whose command stores nothing return true.
    std::function<bool(SystemSetup&)> stored;
    const char* signal; // emitted once, or nullptr
};

class SystemSetupCommand : public SystemSetupTest, public ::testing::WithParamInterface<CommandRow>
{
};

// Twenty-one values that the rows below read by position: index 0 is the draft in tenths (35 gives
// 3.5), index 1 the maximum speed in tenths (255 gives 25.5), index 4 the tonnage in tenths
// (500000 gives 50000 t), index 17 the output mode (1 gives "SOG + STW"), and index 20 the
// sampling distance (3).
const QList<int> Rv2Values = {35, 255, 2000, 102, 500000, 30, 12, 1, 0, 0, 4, 1, 25, 0, 0, 0, 0, 1, 0, 0, 3};

const CommandRow CommandRows[] = {
    {"AlertLimitsStoredInHundredthsAndEchoed",
     12,
     {1250, 500, 2000, 100, 300, 0, 1000, 50},
     icmText(12, {1250, 500, 2000, 100, 300, 0, 1000, 50}),
     [](SystemSetup& s) {
         // Alert limits arrive in hundredths: 1250 gives 12.5, 500 gives 5.0, 2000 gives 20.0 and
         // the last value, 50, gives 0.5, so exact float comparison is enough here.
         const AlarmLimits_Setup& a = s.getAlarmLimitsSetup();
         return a.getStwHighLimit() == 12.5f && a.getStwLowLimit() == 5.0f && a.getSogHighLimit() == 20.0f &&
                a.getSpeedLevelLow2() == 0.5f;
     },
     nullptr},
    {"AlertIdentifiersStoredAndAnswered",
     13,
     {300, 301, 302, 303, 304, 1, 10},
     icmText(13, {300, 301, 302, 303, 304, 1, 10}),
     [](SystemSetup& s) {
         const AlarmIDs_Setup& a = s.getAlarmIDsSetup();
         // The sixth value, 1, turns on ALR use, and the seventh, 10, is the escalation time; a
         // zero there is refused (see AlertEscalationZeroMinutes).
         return a.getStwHighAlarmID() == 300 && a.getSystemAlarmID() == 304 && a.getUseALR() &&
                a.getEscalationTime() == 10;
     },
     nullptr},
    {"CalibrationStoredAndEchoed",
     25,
     {150, 200, 1, -50, 30, 500, 520, 2000, 2010, 0, 1},
     icmText(25, {150, 200, 1, -50, 30, 500, 520, 2000, 2010, 0, 1}),
     [](SystemSetup& s) {
         const calibration& c = s.getCalibration();
         // Calibration values are also hundredths: 150 gives an installation angle of 1.5, -50
         // gives a pitch of -0.5, and 2010 gives a second measured temperature of 20.1.
         return c.getInstalationAngle() == 1.5f && c.getSTW_offsetAngle() == 2.0f && c.getIs_STW_offsetOn() &&
                c.getPitch() == -0.5f && c.getMeasuredTemp2() == 20.1f && c.getStopOnGPS();
     },
     "sigCalibrationCoefsChanged"},
    {"StwAveragingTimesStoredAndAnswered",
     39,
     {40, 20},
     icmText(39, {40, 20}),
     [](SystemSetup& s) {
         // Command 39 also sets the second-setup received flag, which the periodic list relies on.
         return s.getRv2Setup().getStwAveragingTime() == 40 &&
                s.getRv2Setup().getStwLowSpeedAveragingTime() == 20 &&
                s.getRv2Setup().getSetup2ReceivedFlag();
     },
     nullptr},
    {"VesselSetupStoredAndAnswered", 11, Rv2Values,
     // The tonnage rule replaces the averaging times; the answer carries what was stored.
     QString(),
     [](SystemSetup& s) {
         const RV2_Setup& r = s.getRv2Setup();
         // Command 11 stores fields outside RV2_Setup too: the STW switch lands in the alarm
         // identifiers setup.
         return r.getDraft() == 3.5f && r.getVesselMaxSpeed() == 25.5f && r.getTonnage() == 50000.0f &&
                r.getOutputParams() == QLatin1String("SOG + STW") && r.getSamplingDistance() == 3 &&
                s.getAlarmIDsSetup().getStwOn() && r.getSetupReceivedFlag();
     },
     "sigMaxVesselSpeedChanged"},
    {"ResetLevelZeroConfirmed",
     8,
     {0},
     icmText(8, {0, 2}),
     [](SystemSetup&) { return true; },
     "sigResetToDefaults"},
    {"SensorTimerReceivedChangesNothing",
     36,
     {1234, 5, 6},
     QString(),
     [](SystemSetup&) { return true; },
     nullptr},
    {"UnknownCommandIgnored", 50, {1, 2, 3}, QString(), [](SystemSetup&) { return true; }, nullptr},
};

TEST_P(SystemSetupCommand, StoresAnswersAndSignals)
{
    const CommandRow& row = GetParam();
    std::unique_ptr<QSignalSpy> spy;
    if (row.signal) {
        // The string form of QSignalSpy needs the SIGNAL() encoding, with a leading "2" and the
        // argument list: "sigResetToDefaults" becomes "2sigResetToDefaults()".
        const QByteArray signature = QByteArray("2") + row.signal + "()";
        spy = std::make_unique<QSignalSpy>(setup.get(), signature.constData());
    }
    // Every received command, including unknown ones, emits sigSetupChanged exactly once with the
    // command number.
    QSignalSpy changed(setup.get(), &SystemSetup::sigSetupChanged);

    command(row.number, row.values);

    EXPECT_TRUE(row.stored(*setup));
    if (!row.answer.isEmpty()) {
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0], row.answer);
    } else if (row.number == RV2setupCommand) {
        // A new tonnage brings new averaging periods: their command 39 first, then command 11.
        std::unique_ptr<MsgICM> periods(setup->createRv2SetupMsg2());
        std::unique_ptr<MsgICM> expected(setup->createRv2SetupMsg());
        // Order matters here: the command 39 periods go out before the command 11 setup.
        EXPECT_EQ(sent, QStringList({periods->getMsgBuffer(), expected->getMsgBuffer()}));
    } else {
        EXPECT_TRUE(sent.isEmpty()) << sent.join(QString()).toStdString();
    }
    if (spy) {
        EXPECT_EQ(spy->count(), 1) << row.signal;
    }
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), row.number);
}

// Test names come from rowName applied to each row.
INSTANTIATE_TEST_SUITE_P(Commands, SystemSetupCommand, ::testing::ValuesIn(CommandRows), rowName<CommandRow>);

// ---------------------------------------------------------------------------------------
// Refused commands: nothing written, nothing partly applied

struct RefusedRow
{
    const char* name;
    int number;
    // The values of a command that must be refused as a whole.
    QList<int> values;
};

class SystemSetupRefused : public SystemSetupTest, public ::testing::WithParamInterface<RefusedRow>
{
};

const RefusedRow RefusedRows[] = {
    {"AlertLimitsOneShort", 12, {1250, 500, 2000, 100, 300, 0, 1000}},
    {"AlertLimitsValueMissing", 12, {1250, 500, NMEA_NA_INT, 100, 300, 0, 1000, 50}},
    {"AlertIdentifiersOneShort", 13, {300, 301, 302, 303, 304, 1}},
    {"CalibrationOneShort", 25, {150, 200, 1, -50, 30, 500, 520, 2000, 2010, 0}},
    {"StwAveragingOneShort", 39, {40}},
    {"MainUnitOneShortOfTheShortForm", 10, {172, 16, 5, 30, 7, 3, 65, 83, 5, 1234, 1, 0, 14, 66}},
    {"MainUnitNegativeSerial", 10, {172, 16, 5, 30, 7, 3, 65, 83, 5, -1, 1, 0, 14, 5, 66, 1}},
    {"VesselSetupTwentyValues", 11, Rv2Values.mid(0, 20)},
    {"VesselSetupTwentyTwoValues", 11, Rv2Values + QList<int>{0}},
    {"VesselSetupUnknownOutputMode", 11, {35, 255, 2000, 102, 500000, 30, 12, 1, 0, 0, 4,
                                          1,  25,  0,    0,   0,      0,  7,  0, 0, 3}},
    {"VesselSetupValueMissing", 11, {35, NMEA_NA_INT, 2000, 102, 500000, 30, 12, 1, 0, 0, 4,
                                     1,  25,          0,    0,   0,      0,  1,  0, 0, 3}},
    {"ResetWithoutLevel", 8, {}},
    {"ResetUnknownLevel", 8, {5}},
    {"OutputChannelTooShort", 15, {0, 38400}},
    {"AuxFunctionsOneShort", 14, {0, 0, 1, 1, 0, 2, 2, 0}},
    {"StandbyWithoutValue", 9, {}},
    {"SimulationOneShort", 7, {1, 0, 1, 500, 0, 1}},
    // Values the unit cannot use: the whole command is refused.
    {"AlertLimitsNegative", 12, {-500, -500, -500, -500, -500, -500, -500, -500}},
    {"AlertLimitOneAboveRange", 12, {1250, 500, 2000, 100, 300, 0, 10000, 50}},
    {"AlertEscalationZeroMinutes", 13, {300, 301, 302, 303, 304, 1, 0}},
    {"AlertIdentifierNegative", 13, {300, -1, 302, 303, 304, 1, 10}},
    {"CalibrationPitchBeyondARightAngle", 25, {150, 200, 1, -9050, 30, 500, 520, 2000, 2010, 0, 1}},
    {"CalibrationTemperatureOfBoilingWater", 25, {150, 200, 1, -50, 30, 10000, 520, 2000, 2010, 0, 1}},
    {"StwAveragingZeroSeconds", 39, {0, 20}},
    {"VesselDraftNegative", 11, {-35, 255, 2000, 102, 500000, 30, 12, 1, 0, 0, 4,
                                 1,   25,  0,    0,   0,      0,  1,  0, 0, 3}},
    {"VesselPingLengthThree", 11, {35, 255, 2000, 102, 500000, 30, 12, 1, 0, 0, 3,
                                   1,  25,  0,    0,   0,      0,  1,  0, 0, 3}},
    {"VesselCurrentCorrectionUnknown", 11, {35, 255, 2000, 102, 500000, 30, 12, 9, 0, 0, 4,
                                            1,  25,  0,    0,   0,      0,  1,  0, 0, 3}},
    {"VesselSamplingDistanceThreeDigits", 11, {35, 255, 2000, 102, 500000, 30, 12, 1, 0, 0,  4,
                                               1,  25,  0,    0,   0,      0,  1,  0, 0, 100}},
    {"MainUnitHardwareNumberNegative", 10, {172, 16, 5, 30, 7, 3, 65, 83, 5, 1234, 1, 0, 14, 5, 66, -99999}},
    {"MainUnitHardwareLetterNotALetter", 10, {172, 16, 5, 30, 7, 3, 65, 83, 5, 1234, 1, 0, 14, 5, 35, 1}},
    {"MainUnitLocalNumberFiveDigits", 10, {172, 16, 5, 30, 12345, 3, 65, 83, 5, 1234, 1, 0, 14, 5, 66, 1}},
    {"MainUnitAlertLetterLowerCase", 10, {172, 16, 5, 30, 7, 3, 97, 83, 5, 1234, 1, 0, 14, 5, 66, 1}},
};

TEST_P(SystemSetupRefused, WritesNothingAndNeverEchoes)
{
    const RefusedRow& row = GetParam();
    const QMap<QString, QByteArray> before = unitFiles();
    QSignalSpy changed(setup.get(), &SystemSetup::sigSetupChanged);

    command(row.number, row.values);

    EXPECT_EQ(unitFiles(), before);
    // Only the exact echo must be absent; a refused command may still be answered with the
    // settings in force, as the tests below show.
    EXPECT_FALSE(sent.contains(icmText(row.number, row.values))) << "a refused command was confirmed";
    // A refused command still emits sigSetupChanged once with its number.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), row.number);
}

INSTANTIATE_TEST_SUITE_P(Commands, SystemSetupRefused, ::testing::ValuesIn(RefusedRows), rowName<RefusedRow>);

TEST_F(SystemSetupTest, ShortAlertLimitsAreAnsweredWithTheStoredLimits)
{
    std::unique_ptr<MsgICM> stored(setup->createAllSetupMsg());
    command(12, {1250, 500});
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], stored->getMsgBuffer());
}

TEST_F(SystemSetupTest, VesselSetupWithTwentyValuesChangesNothingAndSendsNothing)
{
    const float draft = setup->getRv2Setup().getDraft();
    // Twenty values, unlike a short alert-limits command, produce no answer at all.
    command(11, Rv2Values.mid(0, 20));
    EXPECT_EQ(setup->getRv2Setup().getDraft(), draft);
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(SystemSetupTest, NegativeAlertLimitsAreAnsweredWithTheLimitsInForce)
{
    std::unique_ptr<MsgICM> stored(setup->createAllSetupMsg());
    command(12, {-500, -500, -500, -500, -500, -500, -500, -500});
    // Neither the -5.00 value nor any other was stored: the high limit keeps 0.0 and level high 1
    // keeps 5.0.
    EXPECT_EQ(setup->getAlarmLimitsSetup().getStwHighLimit(), 0.0f);
    EXPECT_EQ(setup->getAlarmLimitsSetup().getSpeedLevelHigh1(), 5.0f);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], stored->getMsgBuffer());
}

TEST_F(SystemSetupTest, NegativeHardwareNumberKeepsTheRevisionThatIsSent)
{
    // Every value except the last matches the setup in force; the hardware number -99999 is
    // refused.
    command(10, {172, 16, 5, 20, 101, 3, 65, 83, 101, 99999, 1, 0, 14, 5, 66, -99999});
    EXPECT_EQ(setup->getMx44Setup().getHwVersion(), QStringLiteral("B1"));
    ASSERT_EQ(sent.size(), 1);
    // The answer carries revision number 1 from the stored "B1", not the refused -99999.
    EXPECT_EQ(sent[0], icmText(10, {172, 16, 5, 20, 101, 3, 65, 83, 101, 99999, 1, 0, 14, 5, 66, 1}));
}

// ---------------------------------------------------------------------------------------
// Main-unit setup

struct AddressRow
{
    const char* name;
    // The four address octets that replace the first four main-unit values.
    QList<int> octets;
};

// Addresses an interface on 172.16.5.20/24 cannot take: the unit would drop off the network.
const AddressRow UnusableAddresses[] = {
    {"Unspecified", {0, 0, 0, 0}},
    {"Broadcast", {255, 255, 255, 255}},
    {"MulticastGroupOfTheDisplays", {239, 192, 0, 4}},
    {"Loopback", {127, 0, 0, 1}},
    {"NetworkAddressOfTheSubnet", {172, 16, 5, 0}},
    {"BroadcastAddressOfTheSubnet", {172, 16, 5, 255}},
};

class SystemSetupUnusableAddress : public SystemSetupTest, public ::testing::WithParamInterface<AddressRow>
{
};

TEST_P(SystemSetupUnusableAddress, IsRefusedBeforeTheNetworkIsTouched)
{
    const QMap<QString, QByteArray> before = unitFiles();
    QList<int> values = GetParam().octets;
    // The remaining twelve values complete the 16-value long form and equal the values in force,
    // so only the address differs.
    values += QList<int>{101, 3, 65, 83, 101, 99999, 1, 0, 14, 5, 66, 1};
    command(10, values);
    EXPECT_EQ(unitFiles(), before);
    // No command naming S40network ran, so the network was left as it was.
    EXPECT_FALSE(root.commands().contains("S40network")) << root.commands().toStdString();
    EXPECT_EQ(setup->getMx44Setup().getIpAddress(), QStringLiteral("172.16.5.20"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], icmText(10, {172, 16, 5, 20, 101, 3, 65, 83, 101, 99999, 1, 0, 14, 5, 66, 1}));
}

INSTANTIATE_TEST_SUITE_P(Rows, SystemSetupUnusableAddress, ::testing::ValuesIn(UnusableAddresses),
                         rowName<AddressRow>);

TEST(SystemSetupNetmask, AnInterfaceWithAHoleInItsNetmaskTakesNoNewAddress)
{
    SystemConfiguration::reset();
    SandboxRoot root;
    root.write(
        QStringLiteral("/sim/net.json"),
        R"({"eth0": {"address": "172.16.5.20", "netmask": "255.0.255.0", "mac": "00:1E:C0:12:34:56"}})");
    root.mkdir(QStringLiteral("/etc/network"));
    IP_handler ip(std::make_unique<SandboxNetInterfaceSource>());
    ip.readIterfaces();
    SystemSetup setup(&ip);
    setup.slotSystemSetupMessage(
        new MsgICM(10, {172, 16, 5, 30, 101, 3, 65, 83, 101, 99999, 1, 0, 14, 5, 66, 1}));
    EXPECT_EQ(setup.getMx44Setup().getIpAddress(), QStringLiteral("172.16.5.20"));
    EXPECT_FALSE(root.exists(QStringLiteral("/etc/network/interfaces")));
    // Without a fixture destructor, the configuration has to be reset here by hand.
    SystemConfiguration::reset();
}

TEST_F(SystemSetupTest, ConnectionInfoWithTheUnspecifiedAddressIsRefused)
{
    // The local number "0042" is acceptable, but the unspecified address makes the whole call be
    // refused.
    setup->updateConnectionInfo(QStringLiteral("AFT"), QStringLiteral("0.0.0.0"), QString(),
                                QStringLiteral("0042"), 4);
    EXPECT_EQ(setup->getMx44Setup().getIpAddress(), QStringLiteral("172.16.5.20"));
    // The local identifier keeps its default, which shows that no part of the call was applied.
    EXPECT_EQ(setup->getMx44Setup().getLocalID(), QStringLiteral("VD0101"));
    EXPECT_FALSE(root.commands().contains("S40network"));
}

TEST_F(SystemSetupTest, UnwritableNetworkFileStoresNothingAndAnswersWithTheAddressInForce)
{
    // A file where the folder should be: the configuration cannot be written.
    ASSERT_TRUE(QDir(root.path(QStringLiteral("/etc/network"))).removeRecursively());
    // A plain file takes the place of the folder, so the interfaces file cannot be created and the
    // network write fails.
    root.write(QStringLiteral("/etc/network"), "not a folder");
    const QByteArray stored = root.read(QStringLiteral("/opt/setup_files/mx44_setup"));
    command(10, {172, 16, 5, 30, 7, 3, 65, 83, 101, 99999, 1, 0, 14, 5, 66, 1});
    EXPECT_EQ(setup->getMx44Setup().getIpAddress(), QStringLiteral("172.16.5.20"));
    EXPECT_EQ(setup->getMx44Setup().getLocalID(), QStringLiteral("VD0101"));
    // The IP handler's primary interface, the stored setup and the setup file all keep the old
    // state, so a failed write leaves nothing partly applied.
    EXPECT_EQ(ip->primaryInterface().getIpAddress(), QStringLiteral("172.16.5.20"));
    EXPECT_EQ(root.read(QStringLiteral("/opt/setup_files/mx44_setup")), stored);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], icmText(10, {172, 16, 5, 20, 101, 3, 65, 83, 101, 99999, 1, 0, 14, 5, 66, 1}));
    // The failure is reported in the logger's buffered text.
    EXPECT_TRUE(Logger::instance()->bufferedText().contains(QLatin1String("network configuration")));
}

TEST_F(SystemSetupTest, LocalNumberSevenGivesIdentifierVD0007)
{
    ASSERT_EQ(setup->getMx44Setup().getLocalID(), QStringLiteral("VD0101"));
    command(10, {172, 16, 5, 20, 7, 3, 65, 83, 101, 99999, 1, 0, 14, 5, 66, 1});
    // The local number is zero-padded to four digits after "VD": 7 gives VD0007, and the default
    // 101 gives VD0101.
    EXPECT_EQ(setup->getMx44Setup().getLocalID(), QStringLiteral("VD0007"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], icmText(10, {172, 16, 5, 20, 7, 3, 65, 83, 101, 99999, 1, 0, 14, 5, 66, 1}));
}

TEST_F(SystemSetupTest, SerialOnlyChangeAnswersWithoutJoiningAnotherGroup)
{
    QSignalSpy group(setup.get(), &SystemSetup::sigUpdateUDP_group);
    // Only the serial number, at index 9, differs from the values in force (99999 becomes 4321).
    command(10, {172, 16, 5, 20, 101, 3, 65, 83, 101, 4321, 1, 0, 14, 5, 66, 1});
    EXPECT_EQ(setup->getMx44Setup().getSerialNumber(), 4321u);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], icmText(10, {172, 16, 5, 20, 101, 3, 65, 83, 101, 4321, 1, 0, 14, 5, 66, 1}));
    // Address and group are unchanged, so no UDP group update is signalled.
    EXPECT_EQ(group.count(), 0);
}

TEST_F(SystemSetupTest, NewGroupAndAddressAreStoredAndAnnounced)
{
    QSignalSpy group(setup.get(), &SystemSetup::sigUpdateUDP_group);
    // Index 5 changes from 3 to 4 and the address from .20 to .30.
    command(10, {172, 16, 5, 30, 101, 4, 65, 83, 101, 99999, 1, 0, 14, 5, 66, 1});
    // Group value 4 maps to "VDRD", the same name SystemSetup::getGroup(4) gives.
    EXPECT_EQ(setup->getMx44Setup().getGroup(), QStringLiteral("VDRD"));
    EXPECT_EQ(setup->getMx44Setup().getIpAddress(), QStringLiteral("172.16.5.30"));
    // The new address is written into the interfaces file.
    EXPECT_TRUE(root.read(QStringLiteral("/etc/network/interfaces")).contains("172.16.5.30"));
    EXPECT_EQ(group.count(), 1);
}

TEST_F(SystemSetupTest, ShortFormCarriesTheHardwareRevisionAtThirteen)
{
    // In the short form, index 13 holds the revision letter code and index 14 the revision number:
    // 67 and 2 give "C2".
    command(10, {172, 16, 5, 20, 101, 3, 65, 83, 101, 99999, 1, 0, 14, 67, 2});
    EXPECT_EQ(setup->getMx44Setup().getHwVersion(), QStringLiteral("C2"));
}

TEST_F(SystemSetupTest, UnitNamesAreStoredAndAnswered)
{
    QSignalSpy changed(setup.get(), &SystemSetup::sigSetupChanged);
    // A PTRVIDM sentence for command 10 carries the unit's three text settings.
    setup->slotSystemSetupMessage(
        new MsgIDM(10, {QStringLiteral("BRIDGE"), QStringLiteral("RX"), QStringLiteral("OFF")}));
    EXPECT_EQ(setup->getMx44Setup().getUnitName(), QStringLiteral("BRIDGE"));
    EXPECT_FALSE(setup->getMx44Setup().getLowSpeedGPS_Correction());
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], NmeaMessage::addCrcToMsgBuffer(QStringLiteral("PTRVIDM,0,10,BRIDGE,RX,OFF")));
    ASSERT_EQ(changed.count(), 1);
    // For this sentence sigSetupChanged carries 0, not 10.
    EXPECT_EQ(changed[0][0].toInt(), 0);
}

struct NamesRow
{
    const char* name;
    QStringList values;
};

// Each row has one bad text value: a path with "..", or a 17-character setting.
const NamesRow RefusedNames[] = {
    {"UnitNameClimbingOutOfItsFolder", {"../../etc", "RX", "OFF"}},
    {"DimmingSettingOfSeventeenCharacters", {"BRIDGE", "ABCDEFGHIJKLMNOPQ", "OFF"}},
};

class SystemSetupRefusedNames : public SystemSetupTest, public ::testing::WithParamInterface<NamesRow>
{
};

TEST_P(SystemSetupRefusedNames, NothingOfTheCommandIsStoredAndTheNamesInForceAreSent)
{
    const QByteArray stored = root.read(QStringLiteral("/opt/setup_files/mx44_setup"));
    std::unique_ptr<MsgIDM> inForce(setup->createJbSetupMsgIDM());
    setup->slotSystemSetupMessage(new MsgIDM(10, GetParam().values));
    // None of the three values is stored, not even the acceptable unit name "BRIDGE": the defaults
    // "Main Unit", "OFF" and true remain.
    EXPECT_EQ(setup->getMx44Setup().getUnitName(), QStringLiteral("Main Unit"));
    EXPECT_EQ(setup->getMx44Setup().getRemoteDDC(), QStringLiteral("OFF"));
    EXPECT_TRUE(setup->getMx44Setup().getLowSpeedGPS_Correction());
    EXPECT_EQ(root.read(QStringLiteral("/opt/setup_files/mx44_setup")), stored);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], inForce->getMsgBuffer());
}

INSTANTIATE_TEST_SUITE_P(Rows, SystemSetupRefusedNames, ::testing::ValuesIn(RefusedNames), rowName<NamesRow>);

// ---------------------------------------------------------------------------------------
// Vessel setup, output channels, reset

TEST_F(SystemSetupTest, TonnageChangeAnswersWithTheNewStwAveragingToo)
{
    // Per the tonnage rule, 50000 t gives STW averaging times of 30 and 15 s.
    command(11, Rv2Values); // 50000 t: 30/15 s STW averaging
    ASSERT_EQ(setup->getRv2Setup().getStwAveragingTime(), 30);
    sent.clear();
    QList<int> values = Rv2Values;
    // Index 4 is the tonnage in tenths: 10000 gives 1000 t, which gives averaging times of 25 and
    // 10 s.
    values[4] = 10000; // 1000 t
    command(11, values);
    EXPECT_EQ(setup->getRv2Setup().getStwAveragingTime(), 25);
    EXPECT_TRUE(sent.contains(icmText(39, {25, 10}))) << sent.join(QString()).toStdString();
    std::unique_ptr<MsgICM> answer(setup->createRv2SetupMsg());
    EXPECT_TRUE(sent.contains(answer->getMsgBuffer()));
}

TEST_F(SystemSetupTest, RefusedChannelSetupIsAnsweredWithTheChannelInForce)
{
    QList<int> values = setup->getOutputChannelsSetup().getChannelSetupParameters(QStringLiteral("Nmea_2"));
    const QList<int> inForce = values;
    // Index 1 is the baud rate.
    values[1] = 12345; // no port runs at this rate
    command(15, values);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], icmText(15, inForce));
}

TEST_F(SystemSetupTest, ChannelSetupForAnUnknownChannelIsAnsweredWithEveryChannel)
{
    // Channel 7 does not exist, so every channel's setup is sent: three sentences, starting with
    // channel 0 and ending with channel 2.
    command(15, {7, 4800, 0, 0});
    ASSERT_EQ(sent.size(), 3);
    EXPECT_TRUE(sent[0].startsWith(QLatin1String("$PTRVICM,0,15,0,")));
    EXPECT_TRUE(sent[2].startsWith(QLatin1String("$PTRVICM,0,15,2,")));
}

TEST_F(SystemSetupTest, LeavingSatLogStoresAnswersThenExitsWithZero)
{
    // Puts the unit in SAT LOG mode first; Rv2Values asks for "SOG + STW", so command 11 leaves
    // that mode.
    ASSERT_TRUE(setup->getRv2Setup().setOutputParams(QStringLiteral("SAT LOG")));
    QList<int> exits;
    int sentAtExit = -1;
    setup->setExitHandler([&](int code) {
        exits.append(code);
        // Records how many sentences had gone out at the moment of exit.
        sentAtExit = static_cast<int>(sent.size());
    });
    command(11, Rv2Values);
    EXPECT_EQ(setup->getRv2Setup().getOutputParams(), QStringLiteral("SOG + STW"));
    EXPECT_EQ(exits, QList<int>{0});
    // Two sentences (the command 39 periods and the command 11 setup) are sent before the exit
    // handler is called with code 0.
    EXPECT_EQ(sentAtExit, 2) << "the answers (averaging periods, setup) go out before the exit";
}

TEST_F(SystemSetupTest, StayingInSogModeDoesNotExit)
{
    bool exited = false;
    // Rv2Values keeps the default mode, so the handler must not run.
    setup->setExitHandler([&](int) { exited = true; });
    command(11, Rv2Values);
    EXPECT_FALSE(exited);
}

TEST_F(SystemSetupTest, ChannelBaudChangeIsEchoedAndReported)
{
    QList<int> values = setup->getOutputChannelsSetup().getChannelSetupParameters(QStringLiteral("Nmea_1"));
    ASSERT_GE(values.size(), 4);
    // Switches between 38400 and 4800 so the rate always differs from the stored one, whatever the
    // channel had.
    values[1] = values[1] == 38400 ? 4800 : 38400;
    QSignalSpy baud(setup.get(), &SystemSetup::sigChannelBaudChanged);
    command(15, values);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], icmText(15, values));
    ASSERT_EQ(baud.count(), 1);
    EXPECT_EQ(baud[0][0].toString(), QStringLiteral("Nmea_1"));
    // The signal carries the channel name and the new rate.
    EXPECT_EQ(baud[0][1].toInt(), values[1]);
}

TEST_F(SystemSetupTest, ResetLevelTwoClearsTripAndCalibration)
{
    ASSERT_TRUE(setup->getTripTotalSetup().setTotalTrip(100.0f, 5.0f));
    // Stores a calibration, so there is something for the reset to clear.
    command(25, {150, 200, 1, -50, 30, 500, 520, 2000, 2010, 0, 1});
    sent.clear();
    QSignalSpy maxSpeed(setup.get(), &SystemSetup::sigMaxVesselSpeedChanged);
    // Level 2 is requested with {2, 1}; the first answer, {2, 2}, confirms it.
    command(8, {2, 1});
    EXPECT_EQ(setup->getTripTotalSetup().getTotal(), 0.0f);
    EXPECT_EQ(setup->getCalibration().getInstalationAngle(), 0.0f);
    // A level-2 reset also emits sigMaxVesselSpeedChanged once.
    EXPECT_EQ(maxSpeed.count(), 1);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent[0], icmText(8, {2, 2}));
}

TEST_F(SystemSetupTest, ResetLevelZeroKeepsCalibrationAndTrip)
{
    ASSERT_TRUE(setup->getTripTotalSetup().setTotalTrip(100.0f, 5.0f));
    command(25, {150, 200, 1, -50, 30, 500, 520, 2000, 2010, 0, 1});
    // Level 0 keeps the trip total of 100.0 and the installation angle of 1.5.
    command(8, {0});
    EXPECT_EQ(setup->getTripTotalSetup().getTotal(), 100.0f);
    EXPECT_EQ(setup->getCalibration().getInstalationAngle(), 1.5f);
}

// ---------------------------------------------------------------------------------------
// Standby

// Timers run on a fixed clock that the tests move on.
class SystemSetupTimeTest : public SystemSetupTest
{
protected:
    // Every timer in these tests runs only when Clock::advanceMs moves the fixed time on.
    SystemSetupTimeTest() { Clock::setFixedMs(1'700'000'000'000); }
    ~SystemSetupTimeTest() override { Clock::setFixedMs(-1); }
};

TEST_F(SystemSetupTimeTest, NegotiationFollowedByCommandNineRunsOnce)
{
    QSignalSpy shutDown(setup.get(), &SystemSetup::sigShotDownSensor);
    // Command 99 requests the standby negotiation and starts its delay.
    command(99, {1});
    EXPECT_TRUE(setup->getNegotiationRequested());
    Clock::advanceMs(4000);
    // Command 9 arrives 4000 ms later, inside the delay, and runs the shutdown once.
    command(9, {1});
    EXPECT_EQ(shutDown.count(), 1);
    Clock::advanceMs(SystemSetup::NegotiationDelayMs);
    // The delay expiring later must not run the shutdown again.
    EXPECT_EQ(shutDown.count(), 1) << "the negotiation ran again after command 9 settled it";
    EXPECT_FALSE(setup->getNegotiationRequested());
}

TEST_F(SystemSetupTimeTest, NegotiationRunsWhenItsTimeComes)
{
    QSignalSpy shutDown(setup.get(), &SystemSetup::sigShotDownSensor);
    command(99, {1});
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], icmText(99, {1}));
    // Nothing happens one millisecond short of the delay; at the full delay the shutdown runs and
    // a command 9 with {1} is sent.
    Clock::advanceMs(SystemSetup::NegotiationDelayMs - 1);
    EXPECT_EQ(shutDown.count(), 0);
    Clock::advanceMs(1);
    EXPECT_EQ(shutDown.count(), 1);
    EXPECT_EQ(sent.last(), icmText(9, {1}));
    EXPECT_FALSE(setup->getNegotiationRequested());
}

TEST_F(SystemSetupTimeTest, ASecondNegotiationStartsTheWaitAgain)
{
    QSignalSpy shutDown(setup.get(), &SystemSetup::sigShotDownSensor);
    command(99, {1});
    Clock::advanceMs(6000);
    // A second request at 6000 ms restarts the wait. Nothing has run at 12000 but the shutdown has
    // run by 16000, so the delay must be more than 6000 and at most 10000 ms.
    command(99, {1});
    Clock::advanceMs(6000);
    EXPECT_EQ(shutDown.count(), 0);
    Clock::advanceMs(4000);
    EXPECT_EQ(shutDown.count(), 1);
}

TEST_F(SystemSetupTest, StandbyAlreadyInPlaceIsConfirmedAtOnce)
{
    command(9, {0});
    // When the unit is already awake, command 9 {0} is echoed and then confirmed with {0, 1}.
    EXPECT_EQ(sent, QStringList({icmText(9, {0}), icmText(9, {0, 1})}));
    EXPECT_TRUE(setup->getStandbyStateConfirmed());
}

TEST_F(SystemSetupTest, WakeUpAfterPowerOffIsAnnouncedOnceWhenAwake)
{
    setup->setWakeUpAfterPowerOff(true);
    command(9, {0});
    command(9, {0});
    // The second command 9 does not repeat the 97 {0, 1} announcement, because the first one
    // clears the flag.
    EXPECT_EQ(sent.count(icmText(97, {0, 1})), 1);
    EXPECT_FALSE(setup->getWakeUpAfterPowerOff());
}

TEST_F(SystemSetupTest, RequestsClearTheConfirmationUntilConfirmed)
{
    // A request clears the confirmation and sends 99 {1}; the wake-up request sends 98 {0}.
    setup->requestSystemStandbyNegotiation(true);
    EXPECT_FALSE(setup->getStandbyStateConfirmed());
    setup->requestWakeUpAll();
    EXPECT_EQ(sent, QStringList({icmText(99, {1}), icmText(98, {0})}));
    setup->confirmSystemStandby(true);
    EXPECT_TRUE(setup->getStandbyStateConfirmed());
    // Confirming stores the standby state in the VpK200 setup too.
    EXPECT_TRUE(setup->getVpK200Setup().getSystemInStandby());
}

// ---------------------------------------------------------------------------------------
// Periodic list, version, connection info, reset request

TEST_F(SystemSetupTest, WithNothingReceivedTheListHoldsOnlyTheSensorTimer)
{
    // The caller deletes the listed messages; here unique_ptr does it.
    const QList<NmeaMessage*> list = setup->getSetupMsgsListTosend();
    ASSERT_EQ(list.size(), 1);
    std::unique_ptr<NmeaMessage> only(list[0]);
    std::unique_ptr<MsgICM> timer(setup->createSensorTimerMsg());
    EXPECT_EQ(only->getMsgBuffer(), timer->getMsgBuffer());
}

TEST_F(SystemSetupTest, ReceivedRecordsJoinTheListInOrder)
{
    command(12, {1250, 500, 2000, 100, 300, 0, 1000, 50});
    command(13, {300, 301, 302, 303, 304, 1, 10});
    command(25, {150, 200, 1, -50, 30, 500, 520, 2000, 2010, 0, 1});
    command(10, {172, 16, 5, 20, 101, 3, 65, 83, 101, 99999, 1, 0, 14, 5, 66, 1});
    QStringList commands;
    for (NmeaMessage* m : setup->getSetupMsgsListTosend()) {
        // Keeps the first three fields and drops a checksum, leaving the sentence type and command
        // number, such as "$PTRVICM,0,13".
        commands.append(m->getMsgBuffer().section(QLatin1Char(','), 0, 2).section(QLatin1Char('*'), 0, 0));
        delete m;
    }
    EXPECT_FALSE(SystemSetup::initialSetupReceived)
        << "the sensor record, aux table and channels are missing";
    // The list order is fixed rather than the order of arrival: 13 comes before 12, command 10
    // adds both its ICM and IDM sentences, and the sensor timer, 36, comes last.
    EXPECT_EQ(commands, QStringList({"$PTRVICM,0,13", "$PTRVICM,0,12", "$PTRVICM,0,10", "$PTRVIDM,0,10",
                                     "$PTRVICM,0,25", "$PTRVICM,0,36"}));
}

TEST_F(SystemSetupTest, UnconfirmedStandbySendsTheStateInsteadOfTheList)
{
    // An unconfirmed standby state replaces the whole periodic list with one 9 {0} sentence.
    setup->requestSystemStandby(false);
    sent.clear();
    EXPECT_TRUE(setup->getSetupMsgsListTosend().isEmpty());
    EXPECT_EQ(sent, QStringList{icmText(9, {0})});
}

TEST_F(SystemSetupTest, VersionSentenceCarriesTheUnitIdentity)
{
    setup->setVersionMsgSequentialIdentifier(3);
    std::unique_ptr<MsgVER> version(setup->createVersionMsg());
    EXPECT_EQ(version->uniqueIdentifier, QStringLiteral("VD0101"));
    // The serial number and unique identifier come from the main-unit defaults: 99999 and VD0101.
    EXPECT_EQ(version->manufacturerSerialNumber, QStringLiteral("99999"));
    EXPECT_EQ(version->deviceType, DeviceInfo::getDeviceType());
    EXPECT_EQ(version->sequentialMessageIdentifier, 3);
    EXPECT_EQ(version->totalNumberOfSentences, 1);
}

TEST_F(SystemSetupTest, ConnectionInfoStoresIdentityAndGroup)
{
    QSignalSpy group(setup.get(), &SystemSetup::sigUpdateUDP_group);
    // The group number here counts from one: 5 is sent as field 4 and stored as "VDRD", while 0
    // and 9 are refused (see BadConnectionInfo).
    setup->updateConnectionInfo(QStringLiteral("AFT"), QStringLiteral("172.16.5.40"), QString(),
                                QStringLiteral("0042"), 5);
    EXPECT_EQ(setup->getMx44Setup().getLocalID(), QStringLiteral("VD0042"));
    EXPECT_EQ(setup->getMx44Setup().getGroup(), QStringLiteral("VDRD"));
    EXPECT_EQ(setup->getMx44Setup().getUnitName(), QStringLiteral("AFT"));
    EXPECT_EQ(group.count(), 1);
    ASSERT_EQ(sent.size(), 1);
    // The answer begins with the new address and then local number 42 and group field 4.
    EXPECT_TRUE(sent[0].startsWith(QLatin1String("$PTRVICM,0,10,172,16,5,40,42,4,")));
}

struct ConnectionInfoRow
{
    const char* name;
    const char* unitName;
    const char* address;
    const char* localNumber;
    int group;
};

// Each row is correct except for one value, so the refusal depends on that value alone.
const ConnectionInfoRow BadConnectionInfo[] = {
    {"AddressOctetAbove255", "AFT", "999.1.1.1", "0042", 5},
    {"AddressWithFiveParts", "AFT", "172.16.5.40.1", "0042", 5},
    {"LocalNumberWithLetters", "AFT", "172.16.5.40", "12AB", 5},
    {"LocalNumberWithSeparator", "AFT", "172.16.5.40", "00,1", 5},
    {"UnitNameClimbingOut", "../../x", "172.16.5.40", "0042", 5},
    {"GroupNumberZero", "AFT", "172.16.5.40", "0042", 0},
    {"GroupNumberBeyondTheGroups", "AFT", "172.16.5.40", "0042", 9},
};

class ConnectionInfoRefused : public SystemSetupTest, public ::testing::WithParamInterface<ConnectionInfoRow>
{
};

TEST_P(ConnectionInfoRefused, OneBadValueLeavesEveryValueAndTheNetworkAsTheyWere)
{
    const QByteArray before = root.read(QStringLiteral("/opt/setup_files/mx44_setup"));
    QSignalSpy group(setup.get(), &SystemSetup::sigUpdateUDP_group);
    const ConnectionInfoRow& row = GetParam();
    setup->updateConnectionInfo(QLatin1String(row.unitName), QLatin1String(row.address), QString(),
                                QLatin1String(row.localNumber), row.group);
    EXPECT_EQ(root.read(QStringLiteral("/opt/setup_files/mx44_setup")), before);
    EXPECT_EQ(group.count(), 0);
    // The command log stays empty, so no command ran at all.
    EXPECT_TRUE(root.read(QStringLiteral("/commands.log")).isEmpty());
    // The service software still hears the settings in force.
    ASSERT_EQ(sent.size(), 1);
    // The answer still carries the address in force, 172.16.5.20.
    EXPECT_TRUE(sent[0].startsWith(QLatin1String("$PTRVICM,0,10,172,16,5,20,")));
}

INSTANTIATE_TEST_SUITE_P(Rows, ConnectionInfoRefused, ::testing::ValuesIn(BadConnectionInfo),
                         rowName<ConnectionInfoRow>);

TEST_F(SystemSetupTimeTest, ResetRequestIsSentAndItsLevelTimesOut)
{
    setup->initiateReset(1);
    // The request goes out as 8 {1, 1}, and the level stays 1 until ResetTimeoutMs has passed in
    // full.
    EXPECT_EQ(sent, QStringList{icmText(8, {1, 1})});
    EXPECT_EQ(setup->getResetRequestState(), REQUEST);
    Clock::advanceMs(SystemSetup::ResetTimeoutMs - 1);
    EXPECT_EQ(setup->getResetLevel(), 1);
    Clock::advanceMs(1);
    EXPECT_EQ(setup->getResetLevel(), 0);
}

TEST_F(SystemSetupTest, SimulationRequestIsConfirmed)
{
    // Index 3 is the fixed speed in hundredths (500 gives 5.0), and the answer turns the 1 at
    // index 5 into 2.
    command(7, {1, 0, 1, 500, 0, 1, 0});
    EXPECT_TRUE(setup->getSimulationParameters().getSimulationModeOn());
    EXPECT_EQ(setup->getSimulationParameters().getFixedSpeedLong(), 5.0f);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], icmText(7, {1, 0, 1, 500, 0, 2, 0}));
}

TEST_F(SystemSetupTest, SimulationRequestOnTheSensorsFixedSpeedWaitsForTheSensor)
{
    // With 0 at index 2 and simulation switched on, the confirmation waits for the sensor, so
    // nothing is sent yet.
    command(7, {1, 0, 0, 500, 0, 1, 0});
    EXPECT_TRUE(setup->getSimulationParameters().getSimulationModeOn());
    EXPECT_TRUE(sent.isEmpty()) << "confirmed before the sensor switched: "
                                << sent.join(QString()).toStdString();
}

TEST_F(SystemSetupTest, SimulationRequestOnTheSensorsFixedSpeedWithoutModeChangeIsConfirmed)
{
    // With simulation off there is no mode change to wait for, so the request is confirmed at
    // once.
    command(7, {0, 0, 0, 500, 0, 1, 0});
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], icmText(7, {0, 0, 0, 500, 0, 2, 0}));
}

// ---------------------------------------------------------------------------------------
// Software update

TEST_F(SystemSetupTest, UpdateStepOneWritesTheMarker)
{
    command(33, {1, 1});
    // The expected bytes include the terminating NUL: QByteArray("yes", 4) is four bytes.
    EXPECT_EQ(root.read(QStringLiteral("/opt/version_info/update_now")), QByteArray("yes", 4));
}

TEST_F(SystemSetupTest, DisplayPackageIsRemovedFromTheWebFolder)
{
    command(33, {2, 2});
    // Step 2 for package 2 removes PK_R005 with an rm command and does not start an update.
    EXPECT_TRUE(root.commands().contains("rm " + root.path(QStringLiteral("/var/www/PK_R005")).toUtf8()));
    EXPECT_FALSE(setup->getStartUpdate());
}

TEST_F(SystemSetupTimeTest, MainUnitPackageCompleteStartsTheUpdate)
{
    QList<int> leds;
    setup->setLedPatternHandler([&](int pattern) { leds.append(pattern); });
    QSignalSpy info(setup.get(), &SystemSetup::sigGetUpdateInfo);
    command(33, {2, 1});
    // Package 1 sets LED pattern 124 and writes the five bytes "yess" plus NUL; sigGetUpdateInfo
    // follows once UpdateInfoDelayMs has passed.
    EXPECT_EQ(leds, QList<int>{124});
    EXPECT_EQ(root.read(QStringLiteral("/opt/version_info/update_available")), QByteArray("yess", 5));
    EXPECT_FALSE(setup->getStartUpdate());
    Clock::advanceMs(SystemSetup::UpdateInfoDelayMs - 1);
    EXPECT_EQ(info.count(), 0);
    Clock::advanceMs(1);
    EXPECT_EQ(info.count(), 1);
}

TEST_F(SystemSetupTimeTest, WaitingForTheDownloadPollsEverySecondThenSettlesAMinute)
{
    bool downloading = true;
    // The process check reports wget as running until downloading is cleared.
    setup->setProcessCheck([&](const QString& name) { return name == QLatin1String("wget") && downloading; });
    QList<int> leds;
    setup->setLedPatternHandler([&](int pattern) { leds.append(pattern); });
    QSignalSpy info(setup.get(), &SystemSetup::sigGetUpdateInfo);
    setup->setUpdatePackageSelector(3);
    setup->checkIfTransferFinished();
    Clock::advanceMs(2 * SystemSetup::TransferPollMs);
    // The first check counts 1 and each of the two polls adds 1, giving 3, while nothing is sent
    // during the download.
    EXPECT_EQ(setup->getTransferCounter(), 3);
    EXPECT_TRUE(sent.isEmpty());

    downloading = false;
    Clock::advanceMs(SystemSetup::TransferPollMs);
    // The first poll after wget ends sends 33 {2, 3} for the selected package and sets the start
    // flag, but changes the LEDs only after TransferSettleMs.
    EXPECT_EQ(sent, QStringList{icmText(33, {2, 3})});
    EXPECT_TRUE(setup->getStartUpdate());
    EXPECT_TRUE(leds.isEmpty());

    Clock::advanceMs(SystemSetup::TransferSettleMs);
    EXPECT_EQ(leds, QList<int>{124});
    EXPECT_FALSE(setup->getStartUpdate());
    Clock::advanceMs(SystemSetup::UpdateInfoDelayMs);
    EXPECT_EQ(info.count(), 1);
}

// ---------------------------------------------------------------------------------------
// Groups and the process-wide instance

TEST(SystemSetupGroups, IndexAndNameTranslate)
{
    // Index 4 gives "VDRD", and both 8 and the out-of-range -1 give "NAVD"; an unknown name gives
    // index -1.
    EXPECT_EQ(SystemSetup::getGroup(4), QStringLiteral("VDRD"));
    EXPECT_EQ(SystemSetup::getGroup(8), QStringLiteral("NAVD"));
    EXPECT_EQ(SystemSetup::getGroup(-1), QStringLiteral("NAVD"));
    EXPECT_EQ(SystemSetup::getGroupIndex(QStringLiteral("PROP")), 7);
    EXPECT_EQ(SystemSetup::getGroupIndex(QStringLiteral("XXXX")), -1);
    // Group names are case-sensitive: "navd" is not valid.
    EXPECT_FALSE(SystemSetup::multicastGroupValid(QStringLiteral("navd")));
}

TEST(SystemSetupInstance, ResetGivesAFreshInstanceReadFromTheCurrentRoot)
{
    SandboxRoot root;
    root.write(QStringLiteral("/sim/net.json"), NetJson);
    root.mkdir(QStringLiteral("/etc/network"));
    // The interface source is set statically because getInstance builds its own IP handler.
    IP_handler::setInterfaceSource(std::make_unique<SandboxNetInterfaceSource>());
    SystemSetup* first = SystemSetup::getInstance();
    EXPECT_EQ(SystemSetup::getInstance(), first);
    EXPECT_EQ(first->getSystemType(), QStringLiteral("MX_44"));
    ASSERT_TRUE(first->getAlarmLimitsSetup().setStwHighLimit(7.0f));
    SystemSetup::resetInstance();
    SystemSetup* second = SystemSetup::getInstance();
    // The limit of 7.0 comes back after resetInstance, so the setter wrote it to the setup file
    // that the new instance reads.
    EXPECT_EQ(second->getAlarmLimitsSetup().getStwHighLimit(), 7.0f) << "read back from its file";
    // Dropping the instance again keeps it from carrying into other tests.
    SystemSetup::resetInstance();
}

} // namespace
