// Where received sentences go: configuration commands to the setup, heartbeats and version
// requests to their owners, malformed ones counted, and standby letting only its own
// commands through.
#include "clock.h"
#include "gps_input.h"
#include "ip_handler.h"
#include "nmeaparser.h"
#include "receivednmeahandler.h"
#include "rows.h"
#include "sandboxnetinterfacesource.h"
#include "sandboxroot.h"
#include "sentences/msgdpt.h"
#include "systemconfiguration.h"
#include "systemsetup.h"
#include "systemvariables.h"
#include "vardouble.h"
#include "varnmeamsg.h"
#include "varstring.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Feeds parsed sentences to a ReceivedNmeaHandler built on a sandboxed setup and checks which of
// its signals fire for each. Dispatch builds the chain in order: a simulated eth0 description, an
// IP_handler reading it, a SystemSetup over that, and the handler over the setup; the handler is
// torn down first. Routing runs one table row per sentence and records the signals in the order
// they fire. The remaining tests cover errors, relaying, standby and setup updates, and, in
// Inputs, the variables and GPS input the handler writes navigation data into. Slots that receive
// a message pointer delete it.
struct RouteRow
{
    const char* name;
    const char* body;  // sentence without "$" and checksum
    const char* route; // "setup", "heartbeat", "config", "aux", ... in order, comma-separated; "none"
};

// route lists the labels the connected lambdas push, in firing order. "none" means no connected
// signal fires, and "user-ack,fitness" means sigUserAcknowledge comes before
// sigFittnesPulseReceived.
const RouteRow Routes[] = {
    {"AllSetupGoesToTheSetup", "PTRVICM,0,12,1,0,0,0,0,0,0,0", "setup"},
    {"StandbyNegotiationGoesToTheSetup", "PTRVICM,0,99,1", "setup"},
    {"UpdateAvailableGoesToTheSetup", "PTRVICM,0,33,1", "setup"},
    {"NamesOfTheUnitGoToTheSetup", "PTRVIDM,0,10,Bridge,RX,ON", "setup"},
    {"AuxSetupGoesToTheAuxHandler", "PTRVICM,0,14,1,2,3", "aux"},
    {"HeartbeatReportsDisplayAndMac", "PTRVIDM,0,40,II0001,00:1E:C0:00:00:01", "heartbeat"},
    {"ConfigurationRequest", "PTRVICM,0,19,1", "config"},
    {"DockingModeIsDropped", "PTRVICM,0,5,1", "none"},
    {"ForeignDepthStaysWithTheValues", "SDDPT,12.5,0.5", "none"},
    {"ServiceToolAsksForTheConfiguration", "PTRVGCF", "service"},
    {"AcknowledgeFromADisplay", "PTRVICM,0,20,1", "user-ack,fitness"},
    {"FitnessConfirmationWithoutAcknowledge", "PTRVICM,0,20,0", "fitness"},
    {"AlertAcknowledgeGoesToTheAlerts", "IIACK,238", "ack"},
    {"BlankingOnMutesTheSensor", "PTRVBLNK,4,1,ON", "mute"},
    {"SimulationCommandGoesToTheSensorTest", "PTRVSFS,Start,5.00,0.10", "test"},
    {"DiagnosticsTestRequest", "PTRVIDM,0,99,Sensor test,Start", "diagnostics"},
    {"OwnSpeedLogSentenceIsIgnored", "VDVHW,45.0,T,,M,5.0,N,9.3,K", "none"},
    {"SleepCommandIsRelayed", "PTRVSLP,II0002,1", "relay"},
    {"DimmingStatusReportIsNotRelayed", "ECDDC,N,20,N,R", "none"},
    {"AckGoesToTheAlerts", "IIACK,234", "ack"},
    {"AcnGoesToTheAlerts", "IIACN,,TRV,10234,1,A,C", "acn"},
    {"AcknowledgeButtonAcknowledgesAndPulses", "PTRVICM,0,20,1", "user-ack,fitness"},
    {"FitnessConfirmationOnlyPulses", "PTRVICM,0,20,0", "fitness"},
};
using ::PrintTo;

class Dispatch : public ::testing::Test
{
protected:
    Dispatch()
    {
        // The configuration is reset here and again in the destructor, so each test builds its
        // setup after a reset.
        SystemConfiguration::reset();
        root.write(
            QStringLiteral("/sim/net.json"),
            R"({"eth0": {"address": "172.16.5.20", "netmask": "255.255.255.0", "mac": "00:1E:C0:12:34:56"}})");
        root.mkdir(QStringLiteral("/etc/network"));
        ip = std::make_unique<IP_handler>(std::make_unique<SandboxNetInterfaceSource>());
        // ip reads the sandboxed interfaces before SystemSetup is given it.
        ip->readIterfaces();
        setup = std::make_unique<SystemSetup>(ip.get());
        handler = std::make_unique<ReceivedNmeaHandler>(setup.get());
    }
    ~Dispatch() override
    {
        // The handler goes before the setup it points to, and both go before the configuration
        // reset; relying on member order alone would destroy them only after this body.
        handler.reset();
        setup.reset();
        SystemConfiguration::reset();
    }

    static NmeaMessage* parsed(const char* body)
    {
        // Bodies carry neither "$" nor a checksum, and addCrcToMsgBuffer completes them before
        // parsing. The caller holds the returned message and passes it to handleReceived.
        return NmeaParser::parse(NmeaMessage::addCrcToMsgBuffer(QLatin1String(body)));
    }

    SandboxRoot root;
    std::unique_ptr<IP_handler> ip;
    std::unique_ptr<SystemSetup> setup;
    std::unique_ptr<ReceivedNmeaHandler> handler;
};

class Routing : public Dispatch, public ::testing::WithParamInterface<RouteRow>
{
};

TEST_P(Routing, EachSentenceReachesItsOwnerOnly)
{
    QStringList routes;
    auto take = [&](const char* route) {
        // route is captured by value as the table's string literal. The message is deleted
        // because, in these tests, the slot that takes the pointer owns it.
        return [&routes, route](NmeaMessage* m) {
            routes << QLatin1String(route);
            delete m;
        };
    };
    QObject::connect(handler.get(), &ReceivedNmeaHandler::sigSystemSetupMessage, take("setup"));
    QObject::connect(handler.get(), &ReceivedNmeaHandler::sigAuxSetupMessage, take("aux"));
    QObject::connect(handler.get(), &ReceivedNmeaHandler::sigSendSingleOnUdpOutput, take("relay"));
    QObject::connect(handler.get(), &ReceivedNmeaHandler::sigAckReceived, take("ack"));
    QObject::connect(handler.get(), &ReceivedNmeaHandler::sigAcnReceived, take("acn"));
    QObject::connect(handler.get(), &ReceivedNmeaHandler::sigUserAcknowledge,
                     [&] { routes << QStringLiteral("user-ack"); });
    QObject::connect(handler.get(), &ReceivedNmeaHandler::sigFittnesPulseReceived,
                     [&] { routes << QStringLiteral("fitness"); });
    QObject::connect(handler.get(), &ReceivedNmeaHandler::sigDisplayHeartBeatReceived,
                     [&](const QString& sfi, const QString& mac) {
                         EXPECT_EQ(sfi, QStringLiteral("II0001"));
                         EXPECT_EQ(mac, QStringLiteral("00:1E:C0:00:00:01"));
                         routes << QStringLiteral("heartbeat");
                     });
    QObject::connect(handler.get(), &ReceivedNmeaHandler::sigSendConfigurationToDisplay, [&](bool all) {
        EXPECT_TRUE(all);
        routes << QStringLiteral("config");
    });
    QObject::connect(handler.get(), &ReceivedNmeaHandler::sigServiceConfigurationRequest,
                     [&] { routes << QStringLiteral("service"); });
    QObject::connect(handler.get(), &ReceivedNmeaHandler::sigSynchRequest, [&](bool on) {
        EXPECT_TRUE(on);
        routes << QStringLiteral("mute");
    });
    QObject::connect(handler.get(), &ReceivedNmeaHandler::sigSendTST,
                     [&](const QString& command, float lon, float) {
                         EXPECT_EQ(command, QStringLiteral("Start"));
                         EXPECT_FLOAT_EQ(lon, 5.0f);
                         routes << QStringLiteral("test");
                     });
    QObject::connect(handler.get(), &ReceivedNmeaHandler::sigDiagnosticsTest,
                     [&](const QString& test, const QString&) {
                         EXPECT_EQ(test, QStringLiteral("Sensor test"));
                         routes << QStringLiteral("diagnostics");
                     });
    NmeaMessage* message = parsed(GetParam().body);
    // A body the parser rejects fails here, naming the row, instead of showing up as a wrong
    // route.
    ASSERT_EQ(message->errorType(), NO_ERROR) << GetParam().body;
    handler->handleReceived(message);
    const QString expected = QLatin1String(GetParam().route);
    // The comparison is exact and ordered, so an extra signal or a different firing order fails
    // the row.
    EXPECT_EQ(routes, expected == QLatin1String("none") ? QStringList() : expected.split(QLatin1Char(',')));
}

INSTANTIATE_TEST_SUITE_P(Rows, Routing, ::testing::ValuesIn(Routes), rowName<RouteRow>);

// Sentences that no listener takes must still be freed by the handler, and each bad one must raise
// exactly one error on the shared counter.
TEST_F(Dispatch, ACommandTakenByNobodyIsNotLostInMemoryAndStillCounted)
{
    // Nothing connected: the sentences are deleted (the sanitizer run finds a leak).
    handler->handleReceived(parsed("PTRVICM,0,14,1,2,3"));
    handler->handleReceived(parsed("PTRVICM,0,18,1"));
    // The spy is created after the first two sentences, so only errors from the next two are
    // counted.
    QSignalSpy errors(ReceivedNmeaHandler::errorCounter(), &NmeaErrorCounter::sigError);
    // This sentence skips addCrcToMsgBuffer and carries a hand-written checksum field of 00; the
    // code expected for it is 76.
    handler->handleReceived(NmeaParser::parse(QStringLiteral("$PTRVICM,0,12,1*00\r\n")));
    // A 200-digit field makes this sentence far longer than the others; its expected code is 74,
    // second in order.
    handler->handleReceived(NmeaParser::parse(QStringLiteral("$VDVHW,") + QString(200, QLatin1Char('1')) +
                                              QStringLiteral("*00\r\n")));
    ASSERT_EQ(errors.count(), 2);
    EXPECT_EQ(errors.at(0).at(0).toInt(), 76);
    EXPECT_EQ(errors.at(1).at(0).toInt(), 74);
}

TEST_F(Dispatch, ADimmingCommandIsRelayedOnlyWhenTheUnitPassesDimmingOn)
{
    QStringList relayed;
    QObject::connect(handler.get(), &ReceivedNmeaHandler::sigSendSingleOnUdpOutput, [&](NmeaMessage* m) {
        relayed << m->getMsgBuffer();
        delete m;
    });
    // While the unit's remote dimming setting is untouched, the DDC command is not relayed.
    handler->handleReceived(parsed("ECDDC,N,20,N,C"));
    EXPECT_TRUE(relayed.isEmpty());
    ASSERT_TRUE(setup->getMx44Setup().setRemoteDDC(QStringLiteral("ON")));
    handler->handleReceived(parsed("ECDDC,N,20,N,C"));
    ASSERT_EQ(relayed.size(), 1);
    // The relayed copy keeps the body and gets a checksum; only the part up to "*" is compared.
    EXPECT_TRUE(relayed[0].startsWith(QLatin1String("$ECDDC,N,20,N,C*")));
}

TEST_F(Dispatch, InStandbyOnlyStandbyCommandsPass)
{
    setup->setSystemInStandby(true);
    int delivered = 0;
    QObject::connect(handler.get(), &ReceivedNmeaHandler::sigSystemSetupMessage, [&](NmeaMessage* m) {
        ++delivered;
        delete m;
    });
    // Full setup (type 12) and unit names (type 10) are held back in standby.
    handler->handleReceived(parsed("PTRVICM,0,12,1,0,0,0,0,0,0,0"));
    handler->handleReceived(parsed("PTRVIDM,0,10,Bridge,RX,ON"));
    EXPECT_EQ(delivered, 0);
    // Types 9 and 99 get through, which gives two deliveries in all.
    handler->handleReceived(parsed("PTRVICM,0,9,0"));
    handler->handleReceived(parsed("PTRVICM,0,99,0"));
    EXPECT_EQ(delivered, 2);
}

TEST_F(Dispatch, VersionRequestAndNetworkSettingsReachTheSetup)
{
    handler->handleReceived(parsed("PTRVVER,1,1,II,TRV,Request,,,,,0"));
    // A Request in the version sentence sets the setup's flag to send version information.
    EXPECT_TRUE(setup->getSendVersionInfo());

    handler->handleReceived(parsed("PTRVSCF,Bridge,172,16,5,33,VD0001,0042,5"));
    // The expected local ID VD0042 takes the letters of the sixth field, VD0001, and the digits of
    // the seventh, 0042.
    EXPECT_EQ(setup->getMx44Setup().getLocalID(), QStringLiteral("VD0042"));
    EXPECT_EQ(setup->getMx44Setup().getGroup(), QStringLiteral("VDRD"));
    EXPECT_EQ(setup->getMx44Setup().getUnitName(), QStringLiteral("Bridge"));
}

// ---- Navigation inputs and the sensor path, with the current values of the setup.

class Inputs : public Dispatch
{
protected:
    Inputs()
    {
        Clock::setFixedMs(1'700'000'000'000);
        values = std::make_unique<SystemVariables>(setup.get());
        // setValues gives the handler the variables and the GPS input that the Inputs tests read
        // back.
        handler->setValues(values.get(), &gps);
    }
    ~Inputs() override { Clock::setFixedMs(-1); }

    std::unique_ptr<SystemVariables> values;
    GPS_Input gps;
};

TEST_F(Inputs, VtgMarkedInvalidCountsOnlyFromASatelliteTalker)
{
    handler->handleReceived(parsed("IIVTG,45.0,T,,M,6.0,N,11.1,K,N"));
    // A VTG sentence with mode N from the II talker leaves the speed invalid. The same sentence
    // from GP is taken: 6 kn on a 45 degree track.
    EXPECT_FALSE(values->resSpeedToGround_GPS_VTG->getValidity());
    handler->handleReceived(parsed("GPVTG,45.0,T,,M,6.0,N,11.1,K,N"));
    EXPECT_FLOAT_EQ(values->resSpeedToGround_GPS_VTG->getValue(), 6.0f);
    EXPECT_FLOAT_EQ(values->trackDegreesTrue_GPS->getValue(), 45.0f);
}

TEST_F(Inputs, GroundSpeedIsResolvedAlongTheShipByTheTrueHeading)
{
    handler->handleReceived(parsed("HEHDT,15.0,T"));
    handler->handleReceived(parsed("GPVTG,45.0,T,,M,10.0,N,18.5,K,A"));
    // Track 45 minus heading 15 puts the motion 30 degrees off the bow: 10 cos 30 = 8.660 kn along
    // the ship and 10 sin 30 = 5 kn across.
    EXPECT_NEAR(values->longSpeedToGround_GPS_VTG->getValue(), 10.0 * std::cos(M_PI / 6), 1e-4);
    EXPECT_NEAR(values->tranSpeedToGround_GPS_VTG->getValue(), 5.0, 1e-4);
    EXPECT_FLOAT_EQ(values->headingTrue_Gyro->getValue(), 15.0f);
}

TEST_F(Inputs, RateOfTurnMarkedInvalidIsNotTaken)
{
    // Status V marks the rate invalid, so 12.5 is never stored; status A stores -3.5.
    handler->handleReceived(parsed("TIROT,12.5,V"));
    EXPECT_FALSE(values->rateOfTurn->getValidity());
    handler->handleReceived(parsed("TIROT,-3.5,A"));
    EXPECT_FLOAT_EQ(values->rateOfTurn->getValue(), -3.5f);
}

TEST_F(Inputs, MagneticCompassHeadingIsCorrectedByItsVariation)
{
    handler->handleReceived(parsed("HCHDG,358.0,,,4.0,E"));
    // 358 plus 4 degrees east is 362, which wraps to 2.
    EXPECT_FLOAT_EQ(values->headingTrue_MagCompass->getValue(), 2.0f);
    handler->handleReceived(parsed("IIHDG,100.0,,,4.0,E"));
    EXPECT_FLOAT_EQ(values->headingTrue_MagCompass->getValue(), 2.0f) << "only a magnetic compass talks HDG";
}

TEST_F(Inputs, TimePositionAndForeignDepthAreKept)
{
    handler->handleReceived(parsed("GPGGA,123519.00,5321.45,N,00612.30,E,1,08,0.9,545.4,M,46.9,M,,"));
    handler->handleReceived(parsed("GPZDA,123520.00,13,12,2026,00,00"));
    handler->handleReceived(parsed("SDDPT,12.5,0.5"));
    // The VD depth of 99 must not replace the SD one; the check below reads back 12.5.
    handler->handleReceived(parsed("VDDPT,99.0,0.5"));
    EXPECT_EQ(values->utcTime_GGA->getValue(), QStringLiteral("123519.00"));
    EXPECT_EQ(values->utcTime_ZDA->getValue(), QStringLiteral("123520.00"));
    EXPECT_TRUE(values->msgGGA->getValidity());
    ASSERT_TRUE(values->msgDPT_SD->getValidity());
    EXPECT_EQ(static_cast<const MsgDPT*>(values->msgDPT_SD->getNmeaMessage())->waterDepth, 12.5f)
        << "the unit's own depth coming back is not taken";
}

TEST_F(Inputs, TripAndTotalAreSetAndReset)
{
    handler->handleReceived(parsed("PTRVSTL,12.5,3456.7"));
    // STL sets the trip to 12.5 and the stored total to 3456.7.
    EXPECT_NEAR(values->waterDistanceSinceReset->getValue(), 12.5, 1e-4);
    EXPECT_NEAR(setup->getTripTotalSetup().getTotal(), 3456.7, 1e-2);
    handler->handleReceived(parsed("PTRVRSTT"));
    // RSTT clears only the trip and leaves the total at 3456.7; RSTO then clears the stored total.
    EXPECT_EQ(values->waterDistanceSinceReset->getValue(), 0.0);
    EXPECT_NEAR(values->totalCumulativeWaterDistance->getValue(), 3456.7, 1e-2);
    handler->handleReceived(parsed("PTRVRSTO"));
    EXPECT_EQ(setup->getTripTotalSetup().getTotal(), 0.0f);
}

TEST_F(Inputs, SensorDataCountsUnlessTheUnitRelaysGps)
{
    QSignalSpy received(handler.get(), &ReceivedNmeaHandler::sigSensorMsgReceived);
    QSignalSpy cycles(handler.get(), &ReceivedNmeaHandler::sigSendOutputMessages);
    const char* dat = "PTRVDAT,4,+5.2,9,+5.1,9,+12.5,10,-20,980,+5.3,9,+5.2,9,23.4,23.6";
    handler->handleReceived(parsed(dat));
    // The same sentence is sent three times. received goes to 1, then 2, and stays at 2 once SAT
    // LOG is the output mode. cycles counts only the first sentence, sent while DATR was still
    // enabled on the LAN.
    EXPECT_EQ(received.size(), 1);
    EXPECT_TRUE(values->msgDAT4->getValidity());
    EXPECT_EQ(cycles.size(), 1) << "DATR is on the LAN by default: one cycle per sentence";
    setup->getOutputChannelsSetup().setEnabled(QStringLiteral("LAN"), QStringLiteral("DATR"), false);
    handler->handleReceived(parsed(dat));
    EXPECT_EQ(cycles.size(), 1) << "without DATR the tick runs the cycle";
    setup->getRv2Setup().setOutputParams(QStringLiteral("SAT LOG"));
    handler->handleReceived(parsed(dat));
    EXPECT_EQ(received.size(), 2);
}

TEST_F(Inputs, MonitorSwitchesFollowTheDisplaysRequest)
{
    handler->handleReceived(parsed("PTRVIDM,0,3,Nmea_1,StartInput"));
    handler->handleReceived(parsed("PTRVIDM,0,3,LAN,StartOutput"));
    // Monitoring is kept per channel and per direction: starting input on Nmea_1 does not start
    // its output.
    EXPECT_TRUE(handler->monitorChannelInput(QStringLiteral("Nmea_1")));
    EXPECT_FALSE(handler->monitorChannelOutput(QStringLiteral("Nmea_1")));
    EXPECT_TRUE(handler->monitorChannelOutput(QStringLiteral("LAN")));
    handler->handleReceived(parsed("PTRVIDM,0,3,Nmea_1,StopInput"));
    EXPECT_FALSE(handler->monitorChannelInput(QStringLiteral("Nmea_1")));
}

TEST_F(Inputs, AnInvalidMacAddressIsRefusedAndLogged)
{
    // setInterfaces gives the handler the IP_handler whose eth0 MAC a MACA sentence would change.
    handler->setInterfaces(ip.get());
    const QString before = ip->eth0_interface.getMacAddress();
    // The address has five groups where a MAC has six, so it is refused and eth0 keeps its MAC.
    handler->handleReceived(parsed("PTRVMACA,00:1E:C0:12:34"));
    EXPECT_EQ(ip->eth0_interface.getMacAddress(), before);
}

} // namespace
