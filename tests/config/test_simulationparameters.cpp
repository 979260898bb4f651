// Simulation settings: command 7 received (taken whole or refused), the request and
// confirmation built, and a display's answer to a requested change.
#include "msgicm.h"
#include "nmeafield.h"
#include "nmeaparser.h"
#include "rows.h"
#include "simulationparameters.h"

#include <QSignalSpy>
#include <memory>

namespace {
// Snapshot gathers the seven values the tests compare, so one equality check covers them all; the
// defaulted operator== compares the floats exactly, which only works because every expected speed
// below is an exact result of the parsing.
struct Snapshot
{
    bool on, alarmTest;
    SimulationSource source;
    float lon, tra;
    bool confirmed, dat5;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const SimulationParameters& p)
{
    return {p.getSimulationModeOn(), p.getTestAlarmOutputOn(), p.getSimulationSource(), p.getFixedSpeedLong(),
            p.getFixedSpeedTra(),    p.getChangeConfirmed(),   p.getUseDat5()};
}

// Initial is what a newly built SimulationParameters reports, and what a refused command must
// leave untouched: simulation and alarm test off, source SENSOR_FIXED_SPEED, both speeds 1.0,
// change confirmed, dat5 off.
const Snapshot Initial{false, false, SENSOR_FIXED_SPEED, 1.0f, 1.0f, true, false};
} // namespace

// Each row holds the integer fields of command 7, the snapshot expected after it, and how many
// sigSourceDatChanged emissions it should cause.
struct CommandRow
{
    const char* name;
    QList<int> parameters;
    Snapshot after;
    int dat5Signals;
};

class SimulationCommand : public ::testing::TestWithParam<CommandRow>
{
};

TEST_P(SimulationCommand, StoresTheValuesAndSignals)
{
    const CommandRow& row = GetParam();
    SimulationParameters parameters;
    QSignalSpy changed(&parameters, &SimulationParameters::sigSimulationParametersChanged);
    QSignalSpy dat5(&parameters, &SimulationParameters::sigSourceDatChanged);

    MsgICM command(7, row.parameters);
    parameters.slotSimulationCommand(&command);
    EXPECT_EQ(snapshot(parameters), row.after);
    EXPECT_EQ(changed.count(), 1);
    // ASSERT rather than EXPECT, so that dat5.at(0) is never read when no signal was recorded.
    ASSERT_EQ(dat5.count(), row.dat5Signals);
    if (row.dat5Signals == 1) {
        EXPECT_EQ(dat5.at(0).at(0).toBool(), row.after.dat5);
    }
}

// In the first row the speeds arrive in hundredths: 1250 becomes 12.5 and -300 becomes -3.0, and
// source 1 selects MX_44_FIXED_SPEED. A sixth value of 1 leaves the change unconfirmed, while 2
// marks it confirmed. Any nonzero flag counts as on, values after the seventh are ignored, and the
// dat5 signal appears only in the rows where the seventh value turns dat5 on from its initial
// false.
INSTANTIATE_TEST_SUITE_P(
    Commands, SimulationCommand,
    ::testing::Values(CommandRow{"request_from_a_display",
                                 {1, 0, 1, 1250, -300, 1, 0},
                                 Snapshot{true, false, MX_44_FIXED_SPEED, 12.5f, -3.0f, false, false},
                                 0},
                      CommandRow{"confirmation_marker",
                                 {0, 1, 2, 0, 0, 2, 0},
                                 Snapshot{false, true, GPS_SPEED, 0.0f, 0.0f, true, false},
                                 0},
                      CommandRow{"fifth_data_sentence_switched_on",
                                 {0, 0, 0, 100, 100, 1, 1},
                                 Snapshot{false, false, SENSOR_FIXED_SPEED, 1.0f, 1.0f, false, true},
                                 1},
                      CommandRow{"nonzero_flags_count_as_on",
                                 {5, -1, 0, 100, 100, 2, 9},
                                 Snapshot{true, true, SENSOR_FIXED_SPEED, 1.0f, 1.0f, true, true},
                                 1},
                      CommandRow{"longer_command_tail_ignored",
                                 {1, 0, 0, 200, 0, 2, 0, 77, 88},
                                 Snapshot{true, false, SENSOR_FIXED_SPEED, 2.0f, 0.0f, true, false},
                                 0}),
    rowName<CommandRow>);

struct RefusedRow
{
    const char* name;
    QList<int> parameters;
    SimulationParameters::CommandResult result;
};

class SimulationRefused : public ::testing::TestWithParam<RefusedRow>
{
};

// applySimulationCommand is called directly so the result code can be checked; a refused command
// must keep every value at Initial and emit neither signal.
TEST_P(SimulationRefused, NothingIsStoredOrSignalled)
{
    const RefusedRow& row = GetParam();
    SimulationParameters parameters;
    QSignalSpy changed(&parameters, &SimulationParameters::sigSimulationParametersChanged);
    QSignalSpy dat5(&parameters, &SimulationParameters::sigSourceDatChanged);
    EXPECT_EQ(parameters.applySimulationCommand(row.parameters), row.result);
    EXPECT_EQ(snapshot(parameters), Initial);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(dat5.count(), 0);
}

// Fewer than seven values gives COMMAND_TOO_SHORT. NMEA_NA_INT in either the speed or the dat5
// field gives COMMAND_MISSING_VALUE. A source outside 0 to 2 gives COMMAND_BAD_SOURCE. In each row
// the other fields are valid, so only one rule is tested at a time.
INSTANTIATE_TEST_SUITE_P(
    Commands, SimulationRefused,
    ::testing::Values(
        RefusedRow{"six_values", {1, 0, 1, 1250, -300, 1}, SimulationParameters::COMMAND_TOO_SHORT},
        RefusedRow{"empty", {}, SimulationParameters::COMMAND_TOO_SHORT},
        RefusedRow{"empty_speed_field",
                   {1, 0, 1, NMEA_NA_INT, 0, 1, 1},
                   SimulationParameters::COMMAND_MISSING_VALUE},
        RefusedRow{
            "empty_dat5_field", {1, 0, 1, 0, 0, 1, NMEA_NA_INT}, SimulationParameters::COMMAND_MISSING_VALUE},
        RefusedRow{"source_3", {1, 0, 3, 0, 0, 1, 1}, SimulationParameters::COMMAND_BAD_SOURCE},
        RefusedRow{"source_negative", {1, 0, -1, 0, 0, 1, 1}, SimulationParameters::COMMAND_BAD_SOURCE}),
    rowName<RefusedRow>);

// Speeds go out in hundredths: 0.29 becomes 29 and -4.5 becomes -450. The request carries marker 1
// and clears changeConfirmed, while the confirmation carries marker 2.
TEST(SimulationParametersTest, RequestAndConfirmationCarryTheCurrentValues)
{
    SimulationParameters parameters;
    parameters.setSimulationModeOn(true);
    parameters.setSimulationSource(GPS_SPEED);
    parameters.setFixedSpeedLong(0.29f);
    parameters.setFixedSpeedTra(-4.5f);
    parameters.setUseDat5(true);

    std::unique_ptr<MsgICM> request(parameters.simParamsChangeRequest());
    EXPECT_FALSE(parameters.getChangeConfirmed());
    EXPECT_EQ(request->getMsgBuffer(),
              NmeaMessage::addCrcToMsgBuffer(QStringLiteral("PTRVICM,0,7,1,0,2,29,-450,1,1")));

    std::unique_ptr<MsgICM> confirmation(parameters.simParamsChangeConfirm());
    EXPECT_EQ(confirmation->msgParameters, (QList<int>{1, 0, 2, 29, -450, 2, 1}));

    // What the unit sends, a display sends back: it reads as the same values.
    std::unique_ptr<NmeaMessage> parsed(NmeaParser::parse(confirmation->getMsgBuffer()));
    // The parser returns the base type; the ASSERT stops the test before a null icm would be
    // dereferenced.
    auto* icm = dynamic_cast<MsgICM*>(parsed.get());
    ASSERT_NE(icm, nullptr);
    SimulationParameters other;
    other.slotSimulationCommand(icm);
    // other ends with confirmed true because the parsed sentence carries marker 2.
    EXPECT_EQ(snapshot(other), (Snapshot{true, false, GPS_SPEED, 0.29f, -4.5f, true, true}));
}

TEST(SimulationParametersTest, ADisplaysAnswerToARequestedChange)
{
    SimulationParameters parameters;
    parameters.setSimulationModeOn(true);
    // The request message belongs to the caller and is deleted at once; it is sent only for its
    // effect of clearing changeConfirmed.
    delete parameters.simParamsChangeRequest();
    // The spy starts after the request, so it counts only signals caused by the answers.
    QSignalSpy changed(&parameters, &SimulationParameters::sigSimulationParametersChanged);

    // Accepting keeps the values as they are and emits nothing. Refusing turns simulation mode off
    // and emits exactly one change signal.
    parameters.slotConfirmeChange(true);
    EXPECT_TRUE(parameters.getChangeConfirmed());
    EXPECT_TRUE(parameters.getSimulationModeOn());
    EXPECT_EQ(changed.count(), 0);

    parameters.slotConfirmeChange(false);
    EXPECT_FALSE(parameters.getSimulationModeOn());
    EXPECT_EQ(changed.count(), 1);

    parameters.emitSigSimParamsChanged();
    EXPECT_EQ(changed.count(), 2);
    // The int overload refuses 7 and returns false; it accepts 1 and stores MX_44_FIXED_SPEED.
    EXPECT_FALSE(parameters.setSimulationSource(7));
    EXPECT_TRUE(parameters.setSimulationSource(1));
    EXPECT_EQ(parameters.getSimulationSource(), MX_44_FIXED_SPEED);
}
