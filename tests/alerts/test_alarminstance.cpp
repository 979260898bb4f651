// The state table of one alert, its revision counter and its escalation on the driven clock.
#include "alarminstance.h"
#include "clock.h"
#include "unittimer.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Fixed clock start shared by both fixtures; escalation is measured from it.
constexpr qint64 START_MS = 1'700'000'000'000;

// The fields are checked against isActive, waitsOnAck, isResponsibilityTransferred and isSilenced,
// in that order.
struct Flags
{
    bool active;
    bool waits;
    bool transfer;
    bool silence;
};

using Op = std::function<void(AlarmInstance&)>;

// Each operation wraps one AlarmInstance call, so the table rows can hold both their set-up steps
// and the step under test as data.
const Op SET_ACTIVE = [](AlarmInstance& a) { a.setActive(); };
const Op ACKNOWLEDGE = [](AlarmInstance& a) { a.setAcknowledged(); };
const Op TRANSFER = [](AlarmInstance& a) { a.setResponsabilityTransfered(); };
const Op RECTIFY = [](AlarmInstance& a) { a.setRectified(); };
const Op SILENCE = [](AlarmInstance& a) { a.setSilenced(); };
const Op RESET = [](AlarmInstance& a) { a.reset(); };

struct StateRow
{
    const char* name;
    // Applied in order to bring the instance into its starting state before the operation is
    // measured.
    std::vector<Op> before;
    Op operation;
    Flags after;
    bool stamped; // time stamp set and revision advanced
};

class AlarmInstanceTable : public ::testing::TestWithParam<StateRow>
{
protected:
    void SetUp() override { Clock::setFixedMs(START_MS); }
    void TearDown() override { Clock::setFixedMs(-1); }
};

TEST_P(AlarmInstanceTable, OperationGivesItsState)
{
    const StateRow& row = GetParam();
    AlarmInstance alarm(ALARM_HIGH_SPEED_WATER);
    QString now = QStringLiteral("080000.00");
    // The first lambda gives the escalation time in minutes. The second reads now by reference, so
    // the stamp the operation writes can be told apart from the one set during before.
    alarm.setEnvironment({[] { return 5; }, [&now] { return now; }});
    for (const Op& op : row.before)
        op(alarm);
    // Revision and stamp are taken before the operation, so only its own effect is compared.
    const int revision = alarm.revisionCounter();
    const QString stampBefore = alarm.timeStamp();
    now = QStringLiteral("091500.00");

    row.operation(alarm);

    EXPECT_EQ(alarm.isActive(), row.after.active);
    EXPECT_EQ(alarm.waitsOnAck(), row.after.waits);
    EXPECT_EQ(alarm.isResponsibilityTransferred(), row.after.transfer);
    EXPECT_EQ(alarm.isSilenced(), row.after.silence);
    // Both counters are zero after every row.
    EXPECT_EQ(alarm.silencedTimeCounter(), 0);
    EXPECT_EQ(alarm.escalationCounter(), 0);
    if (row.stamped) {
        EXPECT_EQ(alarm.timeStamp(), now);
        EXPECT_EQ(alarm.revisionCounter(), revision + 1);
    } else {
        EXPECT_EQ(alarm.revisionCounter(), revision);
    }
}

// The parameter name comes from each row's name.
INSTANTIATE_TEST_SUITE_P(
    States, AlarmInstanceTable,
    ::testing::Values(
        StateRow{"normal_set_active_waits_for_ack", {}, SET_ACTIVE, {true, true, false, false}, true},
        StateRow{"silenced_set_active_ends_silence",
                 {SET_ACTIVE, SILENCE},
                 SET_ACTIVE,
                 {true, true, false, false},
                 true},
        StateRow{"active_acknowledged_keeps_condition",
                 {SET_ACTIVE},
                 ACKNOWLEDGE,
                 {true, false, false, false},
                 true},
        StateRow{"transferred_acknowledged_clears_transfer",
                 {SET_ACTIVE, TRANSFER},
                 ACKNOWLEDGE,
                 {true, false, false, false},
                 true},
        StateRow{"rectified_acknowledged_is_normal",
                 {SET_ACTIVE, RECTIFY},
                 ACKNOWLEDGE,
                 {false, false, false, false},
                 true},
        StateRow{"active_transferred", {SET_ACTIVE}, TRANSFER, {true, false, true, false}, true},
        StateRow{"silenced_transferred_ends_silence",
                 {SET_ACTIVE, SILENCE},
                 TRANSFER,
                 {true, false, true, false},
                 true},
        StateRow{
            "active_unacked_rectified_still_waits", {SET_ACTIVE}, RECTIFY, {false, true, false, false}, true},
        StateRow{"transferred_rectified_keeps_transfer",
                 {SET_ACTIVE, TRANSFER},
                 RECTIFY,
                 {false, false, true, false},
                 true},
        StateRow{"silenced_rectified_ends_silence",
                 {SET_ACTIVE, SILENCE},
                 RECTIFY,
                 {false, true, false, false},
                 true},
        StateRow{"active_silenced_not_stamped", {SET_ACTIVE}, SILENCE, {true, true, false, true}, false},
        StateRow{"transferred_silenced_clears_transfer",
                 {SET_ACTIVE, TRANSFER},
                 SILENCE,
                 {true, false, false, true},
                 false},
        StateRow{
            "reset_clears_everything", {SET_ACTIVE, SILENCE}, RESET, {false, false, false, false}, false}),
    [](const ::testing::TestParamInfo<StateRow>& row) { return std::string(row.param.name); });

TEST(AlarmInstance, StartsNormalWithRevisionOne)
{
    AlarmInstance alarm(ALARM_SYSTEM);
    EXPECT_FALSE(alarm.isActive());
    EXPECT_FALSE(alarm.waitsOnAck());
    // A new instance starts with revision 1, not 0.
    EXPECT_EQ(alarm.revisionCounter(), 1);
    EXPECT_TRUE(alarm.timeStamp().isEmpty());
    EXPECT_EQ(alarm.source(), ALARM_SYSTEM);
}

TEST(AlarmInstance, ResetClearsTheTimeStamp)
{
    AlarmInstance alarm(ALARM_SYSTEM);
    alarm.setEnvironment({[] { return 5; }, [] { return QStringLiteral("101010.00"); }});
    alarm.setActive();
    ASSERT_FALSE(alarm.timeStamp().isEmpty());
    alarm.reset();
    EXPECT_TRUE(alarm.timeStamp().isEmpty());
}

TEST(AlarmInstance, RevisionCounterWrapsFrom99To1)
{
    AlarmInstance alarm(ALARM_SYSTEM);
    // No environment is set. Each setActive advances the revision even on an already active alert:
    // 1 + 97 gives 98.
    for (int i = 0; i < 97; ++i)
        alarm.setActive();
    EXPECT_EQ(alarm.revisionCounter(), 98);
    alarm.setAcknowledged();
    EXPECT_EQ(alarm.revisionCounter(), 99);
    // After 99 the next change wraps to 1, skipping 0.
    alarm.setRectified();
    EXPECT_EQ(alarm.revisionCounter(), 1);
}

class AlarmEscalation : public ::testing::Test
{
protected:
    AlarmEscalation()
    {
        Clock::setFixedMs(START_MS);
        // minutes is read through this, so a test can change it before silencing.
        alarm.setEnvironment({[this] { return minutes; }, [] { return QStringLiteral("120000.00"); }});
    }
    ~AlarmEscalation() override { Clock::setFixedMs(-1); }

    int minutes = 5;
    AlarmInstance alarm{ALARM_LOW_SPEED_WATER};
};

TEST_F(AlarmEscalation, SilencedAlertWaitsForAcknowledgementAgainAfterTheEscalationTime)
{
    QSignalSpy changed(&alarm, &AlarmInstance::sigAlertStateChanged);
    alarm.setActive();
    alarm.setSilenced();
    // One millisecond short of 5 minutes the alert is still silenced, with no signal. At exactly 5
    // minutes it escalates: the revision goes up by one and a single signal carries the source.
    Clock::advanceMs(5 * 60000 - 1);
    EXPECT_TRUE(alarm.isSilenced());
    EXPECT_EQ(changed.count(), 0);
    const int revision = alarm.revisionCounter();
    Clock::advanceMs(1);
    EXPECT_FALSE(alarm.isSilenced());
    EXPECT_TRUE(alarm.isActive());
    EXPECT_TRUE(alarm.waitsOnAck());
    EXPECT_EQ(alarm.revisionCounter(), revision + 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<AlarmSource>(), ALARM_LOW_SPEED_WATER);
}

TEST_F(AlarmEscalation, AcknowledgedMeanwhileDoesNotComeBack)
{
    QSignalSpy changed(&alarm, &AlarmInstance::sigAlertStateChanged);
    alarm.setActive();
    alarm.setSilenced();
    Clock::advanceMs(60000);
    // An acknowledgement during the silence cancels the pending escalation for good.
    alarm.setAcknowledged();
    Clock::advanceMs(10 * 60000);
    EXPECT_TRUE(alarm.isActive());
    EXPECT_FALSE(alarm.waitsOnAck());
    EXPECT_EQ(changed.count(), 0);
}

// A second silence gets its own full escalation time, not what was left of the first one.
TEST_F(AlarmEscalation, SilenceAfterAcknowledgeAndNewActivationStartsTheFullTime)
{
    alarm.setActive();
    alarm.setSilenced();
    // At 4 + 2 = 6 minutes from the first silence, the second one is only 2 minutes old, so the
    // alert stays silenced. It escalates at 5 minutes after the second silence.
    Clock::advanceMs(4 * 60000);
    alarm.setAcknowledged();
    alarm.setActive();
    alarm.setSilenced();
    Clock::advanceMs(2 * 60000);
    EXPECT_TRUE(alarm.isSilenced()) << "the first silence's timer must not end the second";
    Clock::advanceMs(3 * 60000);
    EXPECT_FALSE(alarm.isSilenced());
    EXPECT_TRUE(alarm.waitsOnAck());
}

TEST_F(AlarmEscalation, TimeIsReadWhenSilenced)
{
    // Setting 1 minute before the silence shows that the time is read when setSilenced runs.
    minutes = 1;
    alarm.setActive();
    alarm.setSilenced();
    Clock::advanceMs(60000);
    EXPECT_FALSE(alarm.isSilenced());
}

// A rectified alert that nobody acknowledged is heard again, but its condition stays gone.
TEST_F(AlarmEscalation, RectifiedSilencedAlertIsNotMadeActive)
{
    QSignalSpy changed(&alarm, &AlarmInstance::sigAlertStateChanged);
    alarm.setActive();
    alarm.setRectified();
    alarm.setSilenced();
    // The escalation only makes the rectified alert wait on acknowledgement again: it stays
    // inactive, and one signal is sent.
    Clock::advanceMs(5 * 60000);
    EXPECT_FALSE(alarm.isActive());
    EXPECT_TRUE(alarm.waitsOnAck());
    EXPECT_FALSE(alarm.isSilenced());
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
