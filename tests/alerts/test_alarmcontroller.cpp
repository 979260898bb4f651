// The alert controller: speed limits, the system alert, acknowledge and silence from every
// side, the "ALRS" lines, the relays and the beeper, and the sentences of both styles.
#include "alertsfixture.h"
#include "alf_controller.h"
#include "logger.h"
#include "nmeaparser.h"
#include "sentences/msgack.h"
#include "sentences/msgacn.h"
#include "sentences/msgalrs.h"

#include <QRegularExpression>
#include <memory>

namespace {

// The checksum is the XOR of every body character, written as two uppercase hex digits with zero
// padding. The result is "$body*hh\r\n", handed straight to NmeaParser::parse. toUpper changes the
// whole string, so the body must already be in upper case to stay as written.
NmeaMessage* parsed(const QString& body)
{
    quint8 sum = 0;
    for (const QChar c : body)
        sum ^= quint8(c.toLatin1());
    return NmeaParser::parse(
        QStringLiteral("$%1*%2\r\n").arg(body).arg(sum, 2, 16, QLatin1Char('0')).toUpper());
}

// A sentence the unit writes: a valid checksum, at most 82 characters, and the field count
// IEC 61162-1 gives its type.
void expectWellFormed(const QString& line)
{
    // Every EXPECT below reports the sentence text, so the failure message names the sentence that
    // failed.
    SCOPED_TRACE(line.toStdString());
    EXPECT_LE(line.size(), 82);
    ASSERT_TRUE(line.endsWith(QLatin1String("\r\n")));
    const qsizetype star = line.lastIndexOf(QLatin1Char('*'));
    ASSERT_GT(star, 0);
    quint8 sum = 0;
    // The checksum covers the characters between '$' and the last '*', and both ends are left out.
    for (qsizetype i = 1; i < star; ++i)
        sum ^= quint8(line.at(i).toLatin1());
    EXPECT_EQ(line.mid(star + 1, 2), QStringLiteral("%1").arg(sum, 2, 16, QLatin1Char('0')).toUpper());
    const QStringList fields = line.mid(1, star - 1).split(QLatin1Char(','));
    const QString address = fields.first();
    // This counts the data fields after the address. For ALC, field 4 holds the number of entries,
    // each adding four fields to four fixed ones. "$VDALC,1,1,0,0" has 0 entries and so 4 fields;
    // "$VDALC,2,1,0,4,..." needs 4 + 16 = 20.
    const int data = int(fields.size()) - 1;
    // "PTRVALRS" does not end with "ALR", so the ALR check cannot capture the ALRS lines.
    if (address.endsWith(QLatin1String("ALR")))
        EXPECT_EQ(data, 5);
    else if (address.endsWith(QLatin1String("ALF")))
        EXPECT_EQ(data, 13);
    else if (address.endsWith(QLatin1String("ALRS")))
        EXPECT_EQ(data, 7);
    else if (address.endsWith(QLatin1String("ALC")))
        EXPECT_EQ(data, 4 + 4 * fields.value(4).toInt());
    else
        ADD_FAILURE() << "unexpected sentence";
    // The sentence is parsed back as a round trip, so the parser must also accept it with no
    // error.
    std::unique_ptr<NmeaMessage> back(NmeaParser::parse(line));
    EXPECT_EQ(back->errorType(), NO_ERROR);
}

class AlarmControllerTest : public AlertsFixture
{
protected:
    // Runs after every test of this class and its subclasses, so every recorded sentence is
    // checked too. Lines dropped by recorder->clear() earlier in a test are not checked.
    void TearDown() override
    {
        for (const QString& line : recorder->udp + recorder->nmea1 + recorder->nmea2)
            expectWellFormed(line);
    }
};

// ---- Speed limits ---------------------------------------------------------------------

TEST_F(AlarmControllerTest, LowSpeedActivatesBelowLimitAndEndsHalfAKnotAbove)
{
    // Low STW limit 5.0. At 4.9 the alert is active. At 5.4 it is still inside the 0.5 margin and
    // stays active. At 5.6 it clears but still waits for acknowledgement.
    limits(0, 5.0f, 0, 0);
    controller->checkLowSpeed(4.9f, true);
    EXPECT_TRUE(instance(ALARM_LOW_SPEED_WATER).isActive());
    controller->checkLowSpeed(5.4f, true);
    EXPECT_TRUE(instance(ALARM_LOW_SPEED_WATER).isActive());
    controller->checkLowSpeed(5.6f, true);
    EXPECT_FALSE(instance(ALARM_LOW_SPEED_WATER).isActive());
    EXPECT_TRUE(instance(ALARM_LOW_SPEED_WATER).waitsOnAck()) << "rectified, still unacknowledged";
}

TEST_F(AlarmControllerTest, HighSpeedActivatesAboveLimitAndEndsHalfAKnotBelow)
{
    // High SOG limit 12.0, where false picks the ground instance. At 12.1 the alert is active. At
    // 11.6 it stays active, since that is above 12.0 - 0.5. At 11.4 it clears.
    limits(0, 0, 12.0f, 0);
    controller->checkHighSpeed(12.1f, false);
    EXPECT_TRUE(instance(ALARM_HIGH_SPEED_GROUND).isActive());
    controller->checkHighSpeed(11.6f, false);
    EXPECT_TRUE(instance(ALARM_HIGH_SPEED_GROUND).isActive());
    controller->checkHighSpeed(11.4f, false);
    EXPECT_FALSE(instance(ALARM_HIGH_SPEED_GROUND).isActive());
    EXPECT_FALSE(instance(ALARM_HIGH_SPEED_WATER).isActive()) << "the water alert is another instance";
}

TEST_F(AlarmControllerTest, NegativeSpeedNeverActivatesLowAlert)
{
    // Both low limits are 5.0, and a negative speed is ignored for water (true) and ground (false)
    // alike. No sentence at all is sent, not even the display line.
    limits(0, 5.0f, 0, 5.0f);
    controller->checkLowSpeed(-1.0f, true);
    controller->checkLowSpeed(-0.1f, false);
    EXPECT_FALSE(instance(ALARM_LOW_SPEED_WATER).isActive());
    EXPECT_FALSE(instance(ALARM_LOW_SPEED_GROUND).isActive());
    EXPECT_TRUE(recorder->udp.isEmpty());
}

TEST_F(AlarmControllerTest, AlertWithIdentifierZeroIsRectifiedAndResetAtTheNextCheck)
{
    limits(0, 5.0f, 0, 0);
    controller->checkLowSpeed(3.0f, true);
    ASSERT_TRUE(instance(ALARM_LOW_SPEED_WATER).isActive());
    // Setting the identifier to 0 makes the next check clear the alert entirely, not leave it
    // waiting for acknowledgement. The relay goes on once and off once.
    ASSERT_TRUE(setup->getAlarmIDsSetup().setStwLowAlarmID(0));
    controller->checkLowSpeed(3.0f, true);
    EXPECT_FALSE(instance(ALARM_LOW_SPEED_WATER).isActive());
    EXPECT_FALSE(instance(ALARM_LOW_SPEED_WATER).waitsOnAck());
    EXPECT_EQ(recorder->relay, (QList<bool>{true, false}));
}

TEST_F(AlarmControllerTest, RectifiedAcknowledgedAlertIsResetToNormal)
{
    // An alert acknowledged while active, then rectified, goes back to normal with its time stamp
    // cleared.
    limits(12.0f, 0, 0, 0);
    controller->checkHighSpeed(13.0f, true);
    controller->handleUserACK();
    controller->checkHighSpeed(11.0f, true);
    EXPECT_FALSE(instance(ALARM_HIGH_SPEED_WATER).isActive());
    EXPECT_FALSE(instance(ALARM_HIGH_SPEED_WATER).waitsOnAck());
    EXPECT_TRUE(instance(ALARM_HIGH_SPEED_WATER).timeStamp().isEmpty());
}

TEST_F(AlarmControllerTest, SpeedLimitRelayFollowsTheWarningLevels)
{
    // These rows drive the 5th and 6th limits arguments, the warning levels. When the low level is
    // non-zero, a speed above the high level still leaves the relay off. recorder->clear() before
    // each check makes each row expect exactly one relay emission.
    const struct
    {
        const char* name;
        float low;
        float high;
        float speed;
        bool relay;
    } rows[] = {
        {"both_zero_off", 0, 0, 30.0f, false},
        {"high_only_above_on", 0, 10.0f, 10.5f, true},
        {"high_only_below_off", 0, 10.0f, 9.5f, false},
        {"low_below_on", 4.0f, 10.0f, 3.0f, true},
        {"low_above_off_high_ignored", 4.0f, 10.0f, 12.0f, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        limits(0, 0, 0, 0, row.high, row.low);
        recorder->clear();
        controller->checkSpeedWarnWater(row.speed);
        EXPECT_EQ(recorder->speedRelay, QList<bool>{row.relay});
    }
}

// ---- Relay and beeper -------------------------------------------------------------------

TEST_F(AlarmControllerTest, RelayIsOnWhileAnAlertWaitsForAcknowledgement)
{
    limits(12.0f, 0, 0, 0);
    controller->checkHighSpeed(13.0f, true);
    EXPECT_EQ(recorder->relay, QList<bool>{true});
    EXPECT_EQ(recorder->beeperSilenced.last(), false) << "the beeper starts";
    // A second check while the alert is already active sends no new relay value.
    controller->checkHighSpeed(14.0f, true);
    EXPECT_EQ(recorder->relay, QList<bool>{true}) << "sent only on a change";
    // Acknowledging releases the relay even though the condition, checked below, is still active.
    controller->handleUserACK();
    EXPECT_EQ(recorder->relay, (QList<bool>{true, false}));
    EXPECT_TRUE(controller->getAlarmInstance(ALARM_HIGH_SPEED_WATER)->isActive());
}

TEST_F(AlarmControllerTest, UserSilenceSilencesTheBeeperUntilAnotherAlertArrives)
{
    limits(12.0f, 0, 0, 0);
    controller->checkHighSpeed(13.0f, true);
    controller->handleUserAlarmSilence();
    EXPECT_TRUE(instance(ALARM_HIGH_SPEED_WATER).isSilenced());
    EXPECT_EQ(recorder->beeperSilenced.last(), true);
    // Silence mutes the beeper only; the relay stays on until acknowledgement.
    EXPECT_EQ(recorder->relay, QList<bool>{true}) << "silence is no acknowledgement";
    testAlarmOutput = true;
    // A new alert, here a system cause, turns the beeper back on even though the earlier alert is
    // still silenced.
    controller->setSystemAlarm(SYS_SENSOR_LOST);
    EXPECT_EQ(recorder->beeperSilenced.last(), false);
}

TEST_F(AlarmControllerTest, EscalationBringsTheBeeperBack)
{
    limits(12.0f, 0, 0, 0);
    controller->checkHighSpeed(13.0f, true);
    controller->handleUserAlarmSilence();
    recorder->clear();
    // Five minutes after the silence, the alert escalates. The beeper sounds again and the ALR is
    // resent with the original time stamp and an unacknowledged state.
    Clock::advanceMs(5 * 60000);
    EXPECT_EQ(recorder->beeperSilenced, QList<bool>{false});
    EXPECT_FALSE(instance(ALARM_HIGH_SPEED_WATER).isSilenced());
    EXPECT_EQ(recorder->lan(QStringLiteral("ALR")),
              QStringList{QStringLiteral("$VDALR,120000.00,234,A,V,STW Speed Hi*58\r\n")});
}

TEST_F(AlarmControllerTest, ExitSpeedAlarmsReleasesRelayAndTellsTheBridge)
{
    limits(12.0f, 0, 0, 0);
    controller->checkHighSpeed(13.0f, true);
    recorder->clear();
    // Leaving the speed alerts releases the relay, silences the beeper, and sends a blank display
    // line. It also sends an ALR with an empty time and the state letters swapped.
    controller->exitSpeedAlarms();
    EXPECT_FALSE(instance(ALARM_HIGH_SPEED_WATER).isActive());
    EXPECT_EQ(recorder->relay, QList<bool>{false});
    EXPECT_EQ(recorder->beeperSilenced.last(), true);
    EXPECT_EQ(recorder->lan(QStringLiteral("PTRVALRS")).last(),
              QStringLiteral("$PTRVALRS,0,,0,,0,,0*20\r\n"));
    EXPECT_EQ(recorder->lan(QStringLiteral("ALR")),
              QStringList{QStringLiteral("$VDALR,,234,V,A,STW Speed Hi*75\r\n")});
}

// ---- System alert ---------------------------------------------------------------------

TEST_F(AlarmControllerTest, SystemAlertStaysUntilEveryCauseIsGone)
{
    // The system alert has several causes. It stays active while any cause is raised, and only
    // after the last cause exits does it turn rectified and unacknowledged.
    controller->setSystemAlarm(SYS_SENSOR_LOST);
    controller->setSystemAlarm(SYS_DISPLAY_LOST);
    controller->exitSystemAlarm(SYS_SENSOR_LOST);
    EXPECT_TRUE(instance(ALARM_SYSTEM).isActive());
    EXPECT_TRUE(controller->isSystemAlarmRaised(SYS_DISPLAY_LOST));
    EXPECT_FALSE(controller->isSystemAlarmRaised(SYS_SENSOR_LOST));
    controller->exitSystemAlarm(SYS_DISPLAY_LOST);
    EXPECT_FALSE(instance(ALARM_SYSTEM).isActive());
    EXPECT_TRUE(instance(ALARM_SYSTEM).waitsOnAck());
}

TEST_F(AlarmControllerTest, AlertTestShowsOnlyWithTheTestOutputOn)
{
    // With the test output off, the alert test does not activate the system alert, yet one display
    // line is still sent.
    testAlarmOutput = false;
    controller->setSystemAlarm(SYS_ALARM_TEST);
    EXPECT_FALSE(instance(ALARM_SYSTEM).isActive());
    EXPECT_EQ(recorder->lan(QStringLiteral("PTRVALRS")).size(), 1);
    testAlarmOutput = true;
    controller->setSystemAlarm(SYS_ALARM_TEST);
    EXPECT_TRUE(instance(ALARM_SYSTEM).isActive());
    controller->exitSystemAlarm(SYS_ALARM_TEST);
    EXPECT_FALSE(instance(ALARM_SYSTEM).isActive());
}

TEST_F(AlarmControllerTest, ExitWithoutActiveAlertOnlyRefreshesTheDisplays)
{
    // Exiting a cause that was never raised sends only the blank display line.
    controller->exitSystemAlarm(SYS_DISPLAY_LOST);
    EXPECT_EQ(recorder->udp, QStringList{QStringLiteral("$PTRVALRS,0,,0,,0,,0*20\r\n")});
}

// ---- Display lines ------------------------------------------------------------------------

TEST_F(AlarmControllerTest, DisplayShowsTheFirstThreeAlertsInSourceOrder)
{
    // Activation order is SOG low, then STW high, then SOG high, then system. The line still shows
    // STW high first and leaves the fourth, the system alert, out. Each shown alert is active and
    // unacknowledged, so each gets status 5.
    limits(12.0f, 5.0f, 12.0f, 5.0f);
    controller->checkLowSpeed(3.0f, false);
    controller->checkHighSpeed(13.0f, true);
    controller->checkHighSpeed(13.0f, false);
    controller->setSystemAlarm(SYS_SENSOR_LOST);
    mode = 3;
    std::unique_ptr<MsgALRS> alrs(controller->getAlarmForDisplay());
    EXPECT_EQ(alrs->getMsgBuffer(),
              QStringLiteral("$PTRVALRS,3,STW Speed Hi,5,SOG Speed Lo,5,SOG Speed Hi,5*12\r\n"));
}

TEST_F(AlarmControllerTest, DisplayStatusNumbersFollowTheStates)
{
    limits(12.0f, 5.0f, 12.0f, 0);
    controller->checkLowSpeed(3.0f, true); // 0: silenced -> 4
    controller->handleUserAlarmSilence();
    controller->checkHighSpeed(13.0f, true); // 1: active unacknowledged -> 5
    controller->checkHighSpeed(13.0f, false);
    testAlarmOutput = true;
    // The lines are the silenced STW low, then the unacknowledged STW high; the SOG high would be
    // the third line.
    std::unique_ptr<MsgALRS> alrs(controller->getAlarmForDisplay());
    EXPECT_EQ(alrs->statusLineOne, ALR_ACTIVE_SILENCED);
    EXPECT_EQ(alrs->statusLineTwo, ALR_ACTIVE_UACKED);
    controller->checkLowSpeed(6.0f, true); // rectified, still waiting -> but silenced (4)
    controller->handleUserACK();           // the rectified one is reset, the others acknowledged
    controller->checkLowSpeed(3.0f, true);
    controller->checkLowSpeed(6.0f, true); // rectified unacknowledged -> 1
    alrs.reset(controller->getAlarmForDisplay());
    EXPECT_EQ(alrs->lineOne, QStringLiteral("STW Speed Lo"));
    EXPECT_EQ(alrs->statusLineOne, ALR_RECTIF_UACKED);
    // The STW high was acknowledged by the user ACK above, so line two becomes active and
    // acknowledged.
    EXPECT_EQ(alrs->statusLineTwo, ALR_ACTIVE_ACKED);
}

TEST_F(AlarmControllerTest, WrongSourceIndexHasNoText)
{
    // Index 4 is the system alert's text. Index 5 is outside the sources and gives an empty
    // string.
    EXPECT_EQ(AlarmController::getUserAlarmMsg(4), QStringLiteral("SYSTEM ERROR"));
    EXPECT_TRUE(AlarmController::getUserAlarmMsg(5).isEmpty());
}

// ---- ALR style ------------------------------------------------------------------------------

TEST_F(AlarmControllerTest, AlrStyleReportsChangesAndAcceptsAck)
{
    limits(12.0f, 0, 0, 0);
    controller->checkHighSpeed(13.0f, true);
    EXPECT_EQ(recorder->lan(QStringLiteral("ALR")),
              QStringList{QStringLiteral("$VDALR,120000.00,234,A,V,STW Speed Hi*58\r\n")});
    // Both NMEA channels send alert sentences without any setup, and they carry the same ALR as
    // the network.
    EXPECT_EQ(recorder->nmea(1), recorder->lan(QStringLiteral("ALR"))) << "alert output on by default";
    EXPECT_EQ(recorder->nmea(2), recorder->lan(QStringLiteral("ALR")));
    EXPECT_EQ(recorder->destinations.last(), QStringLiteral("AL0001"));
    recorder->clear();
    // A new stamp before the ACK shows that the follow-up ALR takes the time of the
    // acknowledgement.
    stamp = QStringLiteral("120005.00");
    controller->handleACK(parsed(QStringLiteral("IIACK,234")));
    EXPECT_FALSE(instance(ALARM_HIGH_SPEED_WATER).waitsOnAck());
    EXPECT_EQ(recorder->lan(QStringLiteral("ALR")),
              QStringList{QStringLiteral("$VDALR,120005.00,234,A,A,STW Speed Hi*4A\r\n")});
    EXPECT_EQ(recorder->relay, QList<bool>{false});
}

TEST_F(AlarmControllerTest, AlrStyleIgnoresAcnAndUnknownAck)
{
    limits(12.0f, 0, 0, 0);
    controller->checkHighSpeed(13.0f, true);
    // In ALR style an ACN changes nothing, even for a known identifier.
    controller->handleACN(parsed(QStringLiteral("IIACN,,TRV,234,1,A,C")));
    EXPECT_TRUE(instance(ALARM_HIGH_SPEED_WATER).waitsOnAck());
    // Taking the log size first makes the check look only at text logged by this ACK.
    const qsizetype logBefore = Logger::instance()->bufferedText().size();
    controller->handleACK(parsed(QStringLiteral("IIACK,999")));
    EXPECT_TRUE(instance(ALARM_HIGH_SPEED_WATER).waitsOnAck());
    EXPECT_TRUE(Logger::instance()->bufferedText().mid(logBefore).contains(
        QStringLiteral("ERROR, received ACK on unknown Alarm ID: 999")));
}

TEST_F(AlarmControllerTest, AlrRepeatsEveryFifteenTicks)
{
    // Ticks 1 to 14 send nothing. The 15th sends an empty ALR when no alert exists.
    for (int i = 0; i < 14; ++i)
        controller->periodicalTestAndSend();
    EXPECT_TRUE(recorder->udp.isEmpty());
    controller->periodicalTestAndSend();
    EXPECT_EQ(recorder->lan(QStringLiteral("ALR")), QStringList{QStringLiteral("$VDALR,,,V,V,*61\r\n")});
    limits(12.0f, 0, 0, 0);
    controller->checkHighSpeed(13.0f, true);
    controller->setSystemAlarm(SYS_SENSOR_LOST);
    recorder->clear();
    // After another 15 ticks there is one ALR per current alert, identifier 234 before 238, each
    // with its activation time.
    for (int i = 0; i < 15; ++i)
        controller->periodicalTestAndSend();
    EXPECT_EQ(recorder->lan(QStringLiteral("ALR")),
              (QStringList{QStringLiteral("$VDALR,120000.00,234,A,V,STW Speed Hi*58\r\n"),
                           QStringLiteral("$VDALR,120000.00,238,A,V,SYSTEM ERROR*1F\r\n")}));
}

// ---- ALF style ------------------------------------------------------------------------------

class AlfStyleTest : public AlarmControllerTest
{
protected:
    // Runs after the fixture constructor. It switches every test to ALF style, with identifiers
    // from 10234, and sets all four speed limits.
    void SetUp() override
    {
        useAlr(false);
        limits(12.0f, 5.0f, 12.0f, 5.0f);
    }
    // The command letter goes in the sixth field. The identifier defaults to 10234, the STW high
    // alert.
    void acn(const char* command, int id = 10234)
    {
        controller->handleACN(
            parsed(QStringLiteral("IIACN,,TRV,%1,1,%2,C").arg(id).arg(QLatin1String(command))));
    }
};

TEST_F(AlfStyleTest, StateLetters)
{
    // When the first argument is true, the second gives V ahead of the third, and the third gives
    // O ahead of A. When the first is false, the second gives U, else N.
    EXPECT_EQ(ALF_controller::stateLetter(true, true, false), QStringLiteral("V"));
    EXPECT_EQ(ALF_controller::stateLetter(true, false, true), QStringLiteral("O"));
    EXPECT_EQ(ALF_controller::stateLetter(true, false, false), QStringLiteral("A"));
    EXPECT_EQ(ALF_controller::stateLetter(false, true, false), QStringLiteral("U"));
    EXPECT_EQ(ALF_controller::stateLetter(false, false, false), QStringLiteral("N"));
}

TEST_F(AlfStyleTest, AcnCommandsAreFollowedByAnAlf)
{
    controller->checkHighSpeed(13.0f, true);
    // section(',', 7, 7) counts "$VDALF" as field 0, so field 7 is the state letter, V here.
    EXPECT_EQ(
        recorder->lan(QStringLiteral("ALF")),
        QStringList{QStringLiteral("$VDALF,1,1,0,120000.00,B,A,V,TRV,10234,1,2,0,STW Speed Hi*5C\r\n")});
    const struct
    {
        const char* command;
        const char* state;
        bool relay;
    } rows[] = {{"S", "V", true}, {"Q", "V", true}, {"O", "O", false}, {"A", "A", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        recorder->clear();
        acn(row.command);
        const QStringList alf = recorder->lan(QStringLiteral("ALF"));
        ASSERT_EQ(alf.size(), 1);
        EXPECT_EQ(alf.first().section(QLatin1Char(','), 7, 7), QLatin1String(row.state));
        EXPECT_EQ(controller->hasUnacknowledgedAlarm(), row.relay);
    }
    EXPECT_TRUE(instance(ALARM_HIGH_SPEED_WATER).isActive());
}

TEST_F(AlfStyleTest, AcnSilenceMutesTheBeeperOnlyWhenNoOtherAlertIsUnheard)
{
    controller->checkHighSpeed(13.0f, true);
    controller->checkLowSpeed(3.0f, false);
    // Silencing the STW high alert leaves the beeper on while the SOG low alert, 10237, is still
    // unsilenced.
    acn("S");
    EXPECT_EQ(recorder->beeperSilenced.last(), false) << "the SOG alert still sounds";
    acn("S", 10237);
    EXPECT_EQ(recorder->beeperSilenced.last(), true);
}

TEST_F(AlfStyleTest, AcknowledgingARectifiedAlertEndsIt)
{
    controller->checkHighSpeed(13.0f, true);
    controller->checkHighSpeed(10.0f, true);
    // Once rectified but still unacknowledged, the alert's ALF carries U.
    EXPECT_EQ(recorder->lan(QStringLiteral("ALF")).last().section(QLatin1Char(','), 7, 7),
              QStringLiteral("U"));
    acn("A");
    EXPECT_FALSE(instance(ALARM_HIGH_SPEED_WATER).waitsOnAck());
    EXPECT_EQ(recorder->lan(QStringLiteral("ALF")).last().section(QLatin1Char(','), 7, 7),
              QStringLiteral("N"));
    // Acknowledging the rectified alert ends it (state N) and releases the relay.
    EXPECT_EQ(recorder->relay, (QList<bool>{true, false}));
}

TEST_F(AlfStyleTest, AckIsNotProcessed)
{
    controller->checkHighSpeed(13.0f, true);
    // In ALF style even a known identifier in an ACK leaves the alert waiting.
    controller->handleACK(parsed(QStringLiteral("IIACK,10234")));
    EXPECT_TRUE(instance(ALARM_HIGH_SPEED_WATER).waitsOnAck());
}

TEST_F(AlfStyleTest, UnknownIdentifierIsLoggedAndIgnored)
{
    controller->checkHighSpeed(13.0f, true);
    recorder->clear();
    const qsizetype logBefore = Logger::instance()->bufferedText().size();
    // An unknown identifier sends no sentence and logs the same message as in ALR style.
    acn("A", 77);
    EXPECT_TRUE(recorder->udp.isEmpty());
    EXPECT_TRUE(Logger::instance()->bufferedText().mid(logBefore).contains(
        QStringLiteral("ERROR, received ACK on unknown Alarm ID: 77")));
}

TEST_F(AlfStyleTest, AlcListsCurrentAlertsEveryTenTicksSplitWhenLong)
{
    for (int i = 0; i < 10; ++i)
        controller->periodicalTestAndSend();
    // Every 10 ticks an ALC is sent, even with no alert: one sentence, number 1, with 0 entries.
    EXPECT_EQ(recorder->lan(QStringLiteral("ALC")), QStringList{QStringLiteral("$VDALC,1,1,0,0*5C\r\n")});
    controller->checkLowSpeed(3.0f, true);
    controller->checkHighSpeed(13.0f, false);
    controller->checkLowSpeed(3.0f, false);
    controller->setSystemAlarm(SYS_SENSOR_LOST);
    controller->checkHighSpeed(13.0f, true);
    recorder->clear();
    for (int i = 0; i < 10; ++i)
        controller->periodicalTestAndSend();
    const QStringList alc = recorder->lan(QStringLiteral("ALC"));
    ASSERT_EQ(alc.size(), 2) << alc.join(QString()).toStdString();
    // Five alerts are split into two sentences, four entries and then one. Field 1 is the total,
    // 2, and field 2 the sentence number. This is not activation order: 10234, raised last, comes
    // second.
    EXPECT_TRUE(alc.at(0).startsWith(QLatin1String("$VDALC,2,1,0,4,TRV,10235,1,2,TRV,10234,1,2,")));
    EXPECT_TRUE(alc.at(1).startsWith(QLatin1String("$VDALC,2,2,0,1,TRV,10238,1,2*")));
    EXPECT_EQ(recorder->nmea(1, QStringLiteral("ALC")), alc);
}

TEST_F(AlfStyleTest, ChannelWithAlertOutputOffGetsNothing)
{
    // Alert output is switched off for NMEA channel 2 and the network, and channel 1 keeps its
    // default.
    ASSERT_TRUE(setup->getOutputChannelsSetup().setChannelAlarmMsgType(QStringLiteral("Nmea_2"),
                                                                       QStringLiteral("OFF")));
    ASSERT_TRUE(
        setup->getOutputChannelsSetup().setChannelAlarmMsgType(QStringLiteral("LAN"), QStringLiteral("OFF")));
    controller->checkHighSpeed(13.0f, true);
    EXPECT_EQ(recorder->nmea(1, QStringLiteral("ALF")).size(), 1);
    EXPECT_TRUE(recorder->nmea(2).isEmpty());
    EXPECT_TRUE(recorder->lan(QStringLiteral("ALF")).isEmpty());
    // The display line still goes out on the network with alert output off.
    EXPECT_EQ(recorder->lan(QStringLiteral("PTRVALRS")).size(), 1)
        << "the displays' lines are no alert output";
}

} // namespace
