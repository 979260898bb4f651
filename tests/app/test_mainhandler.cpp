// The main handler on a simulated board with pseudo-terminals for its four UARTs:
// sensor power, mute handshake, reload frame, port release, baud changes and the calibration it
// builds at start, on driven time.
#include "clock.h"
#include "eventloop.h"
#include "i2cbus.h"
#include "mainhandler.h"
#include "nmeaparser.h"
#include "pathresolver.h"
#include "pseudoterminal.h"
#include "rv2.h"
#include "receivednmeahandler.h"
#include "simulatedboard.h"
#include "speedcalibrationdata.h"
#include "spilink.h"
#include "systemsetup.h"
#include "systemvariables.h"

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The explicit size of 3 keeps all three bytes. The middle byte is also what the tests write back
// on the sensor line to acknowledge the request.
const QByteArray MUTE_ON("$\x13$", 3);
const QByteArray MUTE_OFF("$\x11$", 3);
// A fixed clock start in milliseconds. From here Clock moves only through advanceMs, so every
// timed expectation below is exact.
constexpr qint64 START_MS = 1'700'000'000'000;

class MainHandlerTest : public ::testing::Test
{
protected:
    // The order matters. The clock and root are fixed, and the pseudo-terminals are linked at the
    // resolved /dev/ttyS paths, before MainHandler is built.
    // StartupPowersTheSensorAndOpensEveryPort finds its ports open straight after construction.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        Clock::setFixedMs(START_MS);
        PathResolver::setRoot(root.path());
        for (int n = 0; n < 4; ++n) {
            ASSERT_TRUE(ptys[n].open());
            // ptys[3] serves as the sensor line in these tests, and ptys[1] and ptys[2] as the two
            // NMEA channels.
            ASSERT_TRUE(ptys[n].link(PathResolver::resolve(QStringLiteral("/dev/ttyS%1").arg(n))));
        }
        board = std::make_unique<SimulatedBoard>(PathResolver::root());
        I2cBus::setInstance(board.get());
        SpiLink::setInstance(board.get());
        // The singletons are reset so that no setup or calibration state carries over from an
        // earlier test.
        SystemVariables::resetInstance();
        SystemSetup::resetInstance();
        SpeedCalibrationData::resetInstance();
        RV2::resetInstance();
        handler = std::make_unique<MainHandler>();
    }
    void TearDown() override
    {
        // The handler goes first, before the singletons and the bus instances it was built with
        // are reset.
        handler.reset();
        SystemVariables::resetInstance();
        SpeedCalibrationData::resetInstance();
        RV2::resetInstance();
        SystemSetup::resetInstance();
        I2cBus::setInstance(nullptr);
        SpiLink::setInstance(nullptr);
        Clock::setFixedMs(-1);
    }

    // What the sensor line carries while the unit's clock moves on by ms, in 10 ms steps,
    // each followed by the event loop writing out what fell due.
    QByteArray sensorBytesFor(int ms)
    {
        QByteArray out;
        // Each 10 ms step reads at most one byte. Bytes left over are drained by the loop below,
        // so nothing written is lost. For example, ms = 200 gives 20 clock steps.
        for (int t = 0; t < ms; t += 10) {
            Clock::advanceMs(10);
            QCoreApplication::processEvents();
            out += ptys[3].read(1);
        }
        // Reads 20 bytes at a time until a read comes back empty.
        for (QByteArray more = ptys[3].read(20); !more.isEmpty(); more = ptys[3].read(20))
            out += more;
        return out;
    }

    QByteArray gpioValue(const char* pin)
    {
        QFile f(PathResolver::resolve(QStringLiteral("/sys/class/gpio/pio%1/value").arg(QLatin1String(pin))));
        // "<missing>" makes a missing GPIO file fail the comparison with a readable value instead
        // of an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("<missing>");
    }

    QTemporaryDir root;
    std::array<PseudoTerminal, 4> ptys;
    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<MainHandler> handler;
};

TEST_F(MainHandlerTest, StartupPowersTheSensorAndOpensEveryPort)
{
    // C21 is the pin that turnSensorOff drops below, so it follows the sensor power.
    EXPECT_EQ(gpioValue("C21"), QByteArray("1"));
    EXPECT_EQ(gpioValue("C20"), QByteArray("1"));
    EXPECT_EQ(gpioValue("E31"), QByteArray("0"));
    EXPECT_TRUE(handler->sensorPort().isOpen());
    EXPECT_TRUE(handler->nmeaPort(1).isOpen());
    EXPECT_TRUE(handler->nmeaPort(2).isOpen());
    handler->turnSensorOff();
    EXPECT_EQ(gpioValue("C21"), QByteArray("0"));
}

TEST_F(MainHandlerTest, SatLogByCommandElevenPowersTheSensorOffAndLeavingItPowersItOn)
{
    ASSERT_EQ(gpioValue("C21"), QByteArray("1"));
    // A display's vessel and sensor setup with output mode 2 ("SAT LOG") at position 17.
    handler->receivedHandler()->handleReceived(NmeaParser::parse(NmeaMessage::addCrcToMsgBuffer(
        QStringLiteral("PTRVICM,0,11,0,220,1480,40,10000,20,10,2,1,1,2,8,30,1,0,0,0,2,1,0,0"))));
    EXPECT_EQ(SystemSetup::getInstance()->getRv2Setup().getOutputParams(), QStringLiteral("SAT LOG"));
    EXPECT_EQ(gpioValue("C21"), QByteArray("0"));
    EXPECT_FALSE(SystemVariables::getInstance()->bSOG_fromGPS);
    // Back to the Doppler log (the setup restarts the process for that; the handler's part is
    // the power).
    SystemSetup::getInstance()->getRv2Setup().setOutputParams(QStringLiteral("SOG + STW"));
    // The slot is called directly, so this test does not depend on a signal connection.
    handler->slotOutputParametersChanged();
    EXPECT_EQ(gpioValue("C21"), QByteArray("1"));
}

TEST_F(MainHandlerTest, FirstContactSendsTheInitialConfiguration)
{
    handler->slotRequestSNF();
    const QByteArray sent = sensorBytesFor(200);
    // A fixed sentence, checksum included. After first contact the port repeats its sending, as
    // the next check shows.
    EXPECT_EQ(sent, QByteArray("$PTRVCFG,4,2,1,3,00,1110*47\r\n"));
    EXPECT_TRUE(handler->sensorPort().isRepeating());
}

TEST_F(MainHandlerTest, UnacknowledgedMuteIsSentTenTimes)
{
    // With no acknowledgement, 1500 ms holds exactly ten sends: the request stops repeating at 10,
    // and the mute state never turns on.
    handler->slotSynchRequest(true);
    const QByteArray sent = sensorBytesFor(1500);
    EXPECT_EQ(sent, MUTE_ON.repeated(10));
    EXPECT_EQ(handler->muteCommandCount(), 10);
    EXPECT_FALSE(MainHandler::synchOnState());
}

TEST_F(MainHandlerTest, AcknowledgedMuteStopsAndARepeatedRequestIsIgnored)
{
    handler->slotSynchRequest(true);
    EXPECT_EQ(sensorBytesFor(30), MUTE_ON);
    // Writing the middle byte back is the acknowledgement. processUntil lets the event loop
    // deliver it before the state is checked.
    ptys[3].write(QByteArray("\x13", 1));
    ASSERT_TRUE(processUntil([] { return MainHandler::synchOnState(); }, 1000));
    EXPECT_EQ(sensorBytesFor(400), QByteArray());
    EXPECT_TRUE(handler->sensorPort().getMuteOn());
    // At most 2, because a second send can fall due before the acknowledgement is processed.
    EXPECT_LE(handler->muteCommandCount(), 2);

    // Asking again for the state already acknowledged sends nothing at all.
    handler->slotSynchRequest(true);
    EXPECT_EQ(sensorBytesFor(200), QByteArray());

    // While muted the reload frame is held back; unmuted it goes out whole.
    handler->slotReloadSensorRV2();
    EXPECT_EQ(sensorBytesFor(100), QByteArray());
    // The mute is lifted the same way: the request goes out, the byte is echoed, and the test
    // waits for the state to clear.
    handler->slotSynchRequest(false);
    EXPECT_EQ(sensorBytesFor(30), QByteArray("$\x11$", 3));
    ptys[3].write(QByteArray("\x11", 1));
    ASSERT_TRUE(processUntil([] { return !MainHandler::synchOnState(); }, 1000));
    handler->slotReloadSensorRV2();
    // The length is given as 12 because the frame holds a zero byte, which would end a plain C
    // string early.
    EXPECT_EQ(sensorBytesFor(100), QByteArray("$PTRVFIRM\x00\x13\x10", 12));
}

TEST_F(MainHandlerTest, TheFirstMuteRequestIsSentEvenForTheCurrentState)
{
    // The first request goes out even though it asks for the state the unit starts in.
    handler->slotSynchRequest(false);
    EXPECT_EQ(sensorBytesFor(30), QByteArray("$\x11$", 3));
}

TEST_F(MainHandlerTest, SensorUartIsReleasedAndTakenBack)
{
    handler->slotStopSensorUart(true);
    EXPECT_FALSE(handler->sensorPort().isOpen());
    handler->slotStopSensorUart(false);
    EXPECT_TRUE(handler->sensorPort().isOpen());
    // A valid sensor sentence written after the port is taken back shows that reading has resumed
    // on the reopened port.
    ptys[3].write("$PTRVDAT,4,+5.2,9,+5.1,9,+12.5,10,-20,980,+5.3,9,+5.2,9,23.4,23.6*65\r\n");
    ASSERT_TRUE(processUntil([&] { return handler->validSensorSentences() == 1; }));
}

TEST_F(MainHandlerTest, ChannelBaudChangeReopensOnlyAcceptedRates)
{
    // Nmea_1 takes 38400. Nmea_2 keeps 4800 after a request for 9600, and a change for "LAN"
    // leaves Nmea_2 untouched.
    handler->slotChannelBaudChanged(QStringLiteral("Nmea_1"), 38400);
    EXPECT_TRUE(handler->nmeaPort(1).isOpen());
    EXPECT_EQ(handler->nmeaPort(1).line()->baud(), 38400);
    handler->slotChannelBaudChanged(QStringLiteral("Nmea_2"), 9600);
    EXPECT_EQ(handler->nmeaPort(2).line()->baud(), 4800);
    handler->slotChannelBaudChanged(QStringLiteral("LAN"), 38400);
    EXPECT_EQ(handler->nmeaPort(2).line()->baud(), 4800);
}

TEST_F(MainHandlerTest, StandbyWithAnUnansweredMuteSwitchesTheSensorOffAndWakesItAgain)
{
    handler->slotShotDownSensor(true);
    // 2990 ms holds the ten mute sends while the power is still on. The next 10 ms step reaches
    // 3000 ms after the request.
    EXPECT_EQ(sensorBytesFor(2990), MUTE_ON.repeated(10));
    EXPECT_EQ(gpioValue("C21"), QByteArray("1"));
    // The sensor never acknowledged: 3 s after the request it is switched off.
    sensorBytesFor(10);
    EXPECT_EQ(gpioValue("C21"), QByteArray("0"));
    EXPECT_TRUE(handler->systemSetup()->getSystemInStandby());
    // Standby is also stored in the vp_k_200_setup file, as JSON text.
    QFile stored(PathResolver::resolve(QStringLiteral("/opt/setup_files/vp_k_200_setup")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stored.readAll().contains("\"systemInStandby\" : true"));

    handler->slotShotDownSensor(false);
    EXPECT_EQ(gpioValue("C21"), QByteArray("1"));
    EXPECT_FALSE(handler->systemSetup()->getSystemInStandby());
}

TEST_F(MainHandlerTest, AUnitSwitchedOffInStandbyComesBackMutedInsteadOfConfiguringTheSensor)
{
    // With standby stored, first contact sends the mute request instead of the configuration
    // sentence, and no repeating starts.
    handler->systemSetup()->getVpK200Setup().setSystemInStandby(true);
    handler->slotRequestSNF();
    EXPECT_EQ(sensorBytesFor(60), MUTE_ON);
    EXPECT_TRUE(handler->systemSetup()->getWakeUpAfterPowerOff());
    EXPECT_FALSE(handler->sensorPort().isRepeating());
}

TEST_F(MainHandlerTest, AStoredChannelRateIsTakenUpAgainAtStart)
{
    // The setup kept 38400 for Nmea_2 before a restart.
    handler->systemSetup()->getOutputChannelsSetup().setChannelBaudRate(QStringLiteral("Nmea_2"), 38400);
    // The handler and these two singletons are rebuilt on the same root. Nmea_2 is expected to
    // come back at the 38400 set before, while Nmea_1 stays at 4800.
    handler.reset();
    SystemVariables::resetInstance();
    SystemSetup::resetInstance();
    handler = std::make_unique<MainHandler>();
    EXPECT_EQ(handler->nmeaPort(1).line()->baud(), 4800);
    ASSERT_TRUE(handler->nmeaPort(2).isOpen());
    EXPECT_EQ(handler->nmeaPort(2).line()->baud(), 38400);
}

TEST_F(MainHandlerTest, FirstContactFollowsPowerOnAfterFiveSeconds)
{
    // First contact is due 5000 ms after construction. Nothing is sent up to 4990 ms, and the
    // sentence goes out on the step that reaches 5000.
    EXPECT_EQ(sensorBytesFor(4990), QByteArray());
    EXPECT_EQ(sensorBytesFor(10), QByteArray("$PTRVCFG,4,2,1,3,00,1110*47\r\n"));
}

// A wake-up within the three seconds a standby request waits for the mute acknowledge wins:
// the sensor stays powered and the unit ends awake, whether or not the sensor acknowledged.
TEST_F(MainHandlerTest, WakeUpWithinTheStandbyDelayEndsAwake)
{
    // Both cases run on one handler, so the acknowledged case starts from the state the unanswered
    // case left behind.
    for (bool acknowledged : {false, true}) {
        SCOPED_TRACE(acknowledged ? "mute acknowledged" : "mute unanswered");
        handler->slotShotDownSensor(true);
        EXPECT_TRUE(sensorBytesFor(10).startsWith(MUTE_ON));
        if (acknowledged) {
            ptys[3].write(QByteArray("\x13", 1));
            ASSERT_TRUE(processUntil([] { return MainHandler::synchOnState(); }, 1000));
        }
        // 10 + 1990 = 2000 ms after the request, still inside the 3 s standby delay.
        sensorBytesFor(1990);
        handler->slotShotDownSensor(false);
        if (acknowledged) {
            EXPECT_EQ(sensorBytesFor(10), MUTE_OFF);
            ptys[3].write(QByteArray("\x11", 1));
            ASSERT_TRUE(processUntil([] { return !MainHandler::synchOnState(); }, 1000));
        }
        // 5000 ms runs well past the point where the 3 s switch-off would have fallen.
        sensorBytesFor(5000);
        EXPECT_EQ(gpioValue("C21"), QByteArray("1"));
        EXPECT_FALSE(handler->systemSetup()->getSystemInStandby());
        EXPECT_FALSE(MainHandler::synchOnState());
    }
}

TEST_F(MainHandlerTest, TheCalibrationFollowsTheSetupsMaximumSpeed)
{
    SpeedCalibrationData* calibration = SpeedCalibrationData::getInstance();
    EXPECT_TRUE(QFile::exists(
        PathResolver::resolve(QStringLiteral("/opt/configuration_files/used_calibration_points"))));
    // A manual point at index 2 is set and put in use. After the maximum speed changes to 30,
    // index 2 is expected back on default points, with the manual point cleared.
    ASSERT_TRUE(calibration->setCalibrationPointFromValues(2, SpeedCalibrationData::MANUAL_POINTS, 10.0f,
                                                           9.0f, 9.0f, 0.0f, true, true));
    ASSERT_TRUE(calibration->setCurrentlyUsedPoint(2, SpeedCalibrationData::MANUAL_POINTS));

    ASSERT_TRUE(handler->systemSetup()->getRv2Setup().setVesselMaxSpeed(30.0f));
    emit handler->systemSetup()->sigMaxVesselSpeedChanged();

    EXPECT_EQ(calibration->getCurrentlyUsedPoint(2), SpeedCalibrationData::DEFAULT_POINTS);
    EXPECT_FALSE(calibration->getCalibrationPoint(2, SpeedCalibrationData::MANUAL_POINTS).getIsSet());
    EXPECT_EQ(calibration->getCalibrationPoint(4, SpeedCalibrationData::DEFAULT_POINTS).getRealSpeed(),
              27.0f);
}

// ---- Alerts on the board ---------------------------------------------------------------------

NmeaMessage* parsedSentence(const QString& body)
{
    // The checksum is the XOR of every body character, written as two upper-case hex digits. For
    // example, body "A" (0x41) gives "$A*41\r\n". toUpper applies to the whole line, so bodies are
    // expected in upper case.
    quint8 sum = 0;
    for (const QChar c : body)
        sum ^= quint8(c.toLatin1());
    return NmeaParser::parse(
        QStringLiteral("$%1*%2\r\n").arg(body).arg(sum, 2, 16, QLatin1Char('0')).toUpper());
}

// Each alert test starts from the display's command 14, sent in SetUp, with Aux3 assigned to the
// alarm output.
class MainHandlerAlertTest : public MainHandlerTest
{
protected:
    void SetUp() override
    {
        MainHandlerTest::SetUp();
        // A display's command 14: Aux1 the beeper, Aux3 (the direct-driven pin) the alarm relay.
        handler->slotNmeaMsgReceived(parsedSentence(QStringLiteral("PTRVICM,0,14,0,0,2,1,0,0,2,0,3,3,1,10")));
        ASSERT_EQ(handler->systemSetup()->getMx44AuxSetup().getFunctionName(2),
                  QStringLiteral("AlarmOutput"));
    }
    // Levels of a pin at every step of `ms` in 100 ms steps.
    QByteArray levelsFor(const char* pin, int ms)
    {
        QByteArray levels;
        // One sample is taken after each 100 ms advance, so 3000 ms gives 30 characters.
        for (int t = 0; t < ms; t += 100) {
            Clock::advanceMs(100);
            levels += gpioValue(pin);
        }
        return levels;
    }
};

TEST_F(MainHandlerAlertTest, RelayDropsOnAnAlertAndFollowsTheAcknowledgement)
{
    // The relay is 1 while all is well and drops to 0 on an alert. An acknowledgement brings it
    // back to 1, while the alarm stays active.
    EXPECT_EQ(gpioValue("A17"), QByteArray("1")) << "the relay is held while all is well";
    handler->alarms().setSystemAlarm(SYS_SENSOR_LOST);
    EXPECT_EQ(gpioValue("A17"), QByteArray("0"));
    handler->handleUser_or_AUX_Ack();
    EXPECT_EQ(gpioValue("A17"), QByteArray("1"));
    EXPECT_TRUE(handler->alarms().getAlarmInstance(ALARM_SYSTEM)->isActive())
        << "acknowledged, not rectified";
}

TEST_F(MainHandlerAlertTest, BeeperPatternRunsAndStopsOnSilence)
{
    handler->alarms().setSystemAlarm(SYS_SENSOR_LOST);
    // The beeper line is inverted: "0" sounds. Three beeps of 600 ms, 400 ms apart, then quiet.
    EXPECT_EQ(levelsFor("A20", 3000), QByteArray("00000"
                                                 "1111"
                                                 "000000"
                                                 "1111"
                                                 "000000"
                                                 "11111"));
    handler->handleUser_or_AUX_AlarmSilence();
    // 12000 ms gives 120 samples, all silent after the silence command.
    EXPECT_EQ(levelsFor("A20", 12000), QByteArray(120, '1'));
    EXPECT_EQ(gpioValue("A17"), QByteArray("0")) << "silence is no acknowledgement";
    // Another alert sounds again.
    handler->alarms().setSystemAlarm(SYS_DISPLAY_LOST);
    // A new alert sounds the beeper again after an earlier silence.
    EXPECT_TRUE(levelsFor("A20", 10000).contains('0'));
}

TEST_F(MainHandlerAlertTest, StandbyDropsEveryOutputAndWakingRestoresTheAlertState)
{
    handler->alarms().setSystemAlarm(SYS_SENSOR_LOST);
    handler->systemSetup()->confirmSystemStandby(true);
    EXPECT_EQ(gpioValue("A20"), QByteArray("1")) << "beeper off";
    // While in standby the beeper stays off for 100 samples, even with the alert still active.
    EXPECT_EQ(levelsFor("A20", 10000), QByteArray(100, '1'));
    handler->systemSetup()->confirmSystemStandby(false);
    EXPECT_EQ(gpioValue("A17"), QByteArray("0")) << "the alert still waits for acknowledgement";
    EXPECT_TRUE(levelsFor("A20", 10000).contains('0')) << "and the beeper sounds again";
}

TEST_F(MainHandlerAlertTest, DisplayLostRaisesTheSystemAlertUntilAPairedDisplayIsHeardAgain)
{
    const QString sfi = QStringLiteral("II0102");
    const QString mac = QStringLiteral("00:1E:C0:00:01:02");
    // Pairs the display by its sfi and mac. Only a paired display's heartbeat clears the
    // display-lost alert.
    handler->udpInterface().handleConnectionRequest(sfi, QStringLiteral("Request"),
                                                    QStringLiteral("1.0.14.5"), mac);
    ASSERT_TRUE(handler->udpInterface().isDisplayConnected(sfi, mac));
    handler->slotDisplayHeratBeatAlarm();
    const AlarmInstance* system = handler->alarms().getAlarmInstance(ALARM_SYSTEM);
    EXPECT_TRUE(system->isActive());
    EXPECT_TRUE(handler->alarms().displayLost());
    EXPECT_FALSE(handler->udpInterface().isDisplayConnected(sfi, mac)) << "the pairing ends";
    const int revision = system->revisionCounter();
    // A second timeout leaves revisionCounter unchanged: the alert is raised only once.
    handler->slotDisplayHeratBeatAlarm();
    EXPECT_EQ(system->revisionCounter(), revision) << "raised once";
    handler->slotDisplayHeartBeatReceived(sfi, mac);
    EXPECT_TRUE(system->isActive()) << "an unpaired display's heartbeat does not count";
    handler->udpInterface().handleConnectionRequest(sfi, QStringLiteral("Request"),
                                                    QStringLiteral("1.0.14.5"), mac);
    handler->slotDisplayHeartBeatReceived(sfi, mac);
    EXPECT_FALSE(system->isActive());
    EXPECT_FALSE(handler->alarms().displayLost());
}

TEST_F(MainHandlerAlertTest, OwnHeartbeatGoesOnBothChannelsWithItsSequence)
{
    // Reads up to 5 bytes per poll until a newline arrives, giving up after 2 s. On timeout it
    // returns the partial line, so the comparison shows what did arrive.
    const auto lineOn = [this](int channel) {
        QByteArray line;
        processUntil(
            [&] {
                line += ptys[channel].read(5);
                return line.endsWith('\n');
            },
            2000);
        return line;
    };
    handler->slotSendHeratBeatMsg();
    // The same sentence goes out on both channels. The last field counts sends from 0, and the
    // checksum follows it (*17, then *16 for 1).
    EXPECT_EQ(lineOn(1), QByteArray("$VDHBT,60,A,0*17\r\n"));
    EXPECT_EQ(lineOn(2), QByteArray("$VDHBT,60,A,0*17\r\n"));
    handler->slotSendHeratBeatMsg();
    EXPECT_EQ(lineOn(1), QByteArray("$VDHBT,60,A,1*16\r\n"));
}

} // namespace

TEST_F(MainHandlerTest, SensorUpTimeIsCountedPerSentenceAndWrittenAtMostEveryTenMinutes)
{
    // Returns the number after the "msgCount" key, read up to the next comma. It returns -1 if the
    // file or the key is missing.
    const auto storedCount = [] {
        QFile stored(PathResolver::resolve(QStringLiteral("/opt/setup_files/sensor_timer")));
        if (!stored.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray text = stored.readAll();
        const qsizetype at = text.indexOf("\"msgCount\"");
        return at < 0 ? -1
                      : text.mid(text.indexOf(':', at) + 1).trimmed().split(',').first().trimmed().toInt();
    };
    const QByteArray dat("$PTRVDAT,4,+10.3,9,+0.0,9,+23.0,0,0,0,+10.5,9,+0.2,9,60.0,60.0*");
    quint8 sum = 0;
    // The XOR skips the leading '$' (the loop starts at 1) and the trailing '*' (i + 1 < size).
    for (qsizetype i = 1; i + 1 < dat.size(); ++i)
        sum ^= quint8(dat.at(i));
    const QByteArray line = dat + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
    SensorUpTimer& timer = handler->systemSetup()->getSensorTimer();
    const int before = timer.getMsgCount();
    for (int n = 0; n < 4; ++n) {
        ptys[3].write(line);
        ASSERT_TRUE(processUntil([&] { return timer.getMsgCount() == before + n + 1; }, 2000)) << n;
        // 500 ms between sentences: four sentences take 2 s, far below ten minutes, so the stored
        // count stays at its start value.
        Clock::advanceMs(500);
    }
    // The record was written at start (first start: its defaults); counts wait ten minutes.
    EXPECT_EQ(storedCount(), before);
    // After ten more minutes, the fifth sentence is counted and written out, giving before + 5.
    Clock::advanceMs(10 * 60 * 1000);
    ptys[3].write(line);
    ASSERT_TRUE(processUntil([&] { return timer.getMsgCount() == before + 5; }, 2000));
    EXPECT_EQ(storedCount(), before + 5);
}
