// Where received sentences go: configuration commands to the setup, heartbeats and version
// requests to their owners, malformed ones counted, and standby letting only its own
// commands through.
#include "ip_handler.h"
#include "nmeaparser.h"
#include "receivednmeahandler.h"
#include "rows.h"
#include "sandboxnetinterfacesource.h"
#include "sandboxroot.h"
#include "systemconfiguration.h"
#include "systemsetup.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct RouteRow
{
    const char* name;
    const char* body;  // sentence without "$" and checksum
    const char* route; // "setup", "heartbeat", "config", "aux", ... in order, comma-separated; "none"
};

const RouteRow Routes[] = {
    {"AllSetupGoesToTheSetup", "PTRVICM,0,12,1,0,0,0,0,0,0,0", "setup"},
    {"StandbyNegotiationGoesToTheSetup", "PTRVICM,0,99,1", "setup"},
    {"UpdateAvailableGoesToTheSetup", "PTRVICM,0,33,1", "setup"},
    {"NamesOfTheUnitGoToTheSetup", "PTRVIDM,0,10,Bridge,RX,ON", "setup"},
    {"AuxSetupGoesToTheAuxHandler", "PTRVICM,0,14,1,2,3", "aux"},
    {"HeartbeatReportsDisplayAndMac", "PTRVIDM,0,40,II0001,00:1E:C0:00:00:01", "heartbeat"},
    {"ConfigurationRequest", "PTRVICM,0,19,1", "config"},
    {"DockingModeIsDropped", "PTRVICM,0,5,1", "none"},
    {"ForeignDepthIsDroppedForNow", "SDDPT,12.5,0.5", "none"},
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
        SystemConfiguration::reset();
        root.write(
            QStringLiteral("/sim/net.json"),
            R"({"eth0": {"address": "172.16.5.20", "netmask": "255.255.255.0", "mac": "00:1E:C0:12:34:56"}})");
        root.mkdir(QStringLiteral("/etc/network"));
        ip = std::make_unique<IP_handler>(std::make_unique<SandboxNetInterfaceSource>());
        ip->readIterfaces();
        setup = std::make_unique<SystemSetup>(ip.get());
        handler = std::make_unique<ReceivedNmeaHandler>(setup.get());
    }
    ~Dispatch() override
    {
        handler.reset();
        setup.reset();
        SystemConfiguration::reset();
    }

    static NmeaMessage* parsed(const char* body)
    {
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
    NmeaMessage* message = parsed(GetParam().body);
    ASSERT_EQ(message->errorType(), NO_ERROR) << GetParam().body;
    handler->handleReceived(message);
    const QString expected = QLatin1String(GetParam().route);
    EXPECT_EQ(routes, expected == QLatin1String("none") ? QStringList() : expected.split(QLatin1Char(',')));
}

INSTANTIATE_TEST_SUITE_P(Rows, Routing, ::testing::ValuesIn(Routes), rowName<RouteRow>);

TEST_F(Dispatch, ACommandTakenByNobodyIsNotLostInMemoryAndStillCounted)
{
    // Nothing connected: the sentences are deleted (the sanitizer run finds a leak).
    handler->handleReceived(parsed("PTRVICM,0,14,1,2,3"));
    handler->handleReceived(parsed("PTRVICM,0,18,1"));
    QSignalSpy errors(ReceivedNmeaHandler::errorCounter(), &NmeaErrorCounter::sigError);
    handler->handleReceived(NmeaParser::parse(QStringLiteral("$PTRVICM,0,12,1*00\r\n")));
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
    handler->handleReceived(parsed("ECDDC,N,20,N,C"));
    EXPECT_TRUE(relayed.isEmpty());
    ASSERT_TRUE(setup->getMx44Setup().setRemoteDDC(QStringLiteral("ON")));
    handler->handleReceived(parsed("ECDDC,N,20,N,C"));
    ASSERT_EQ(relayed.size(), 1);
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
    handler->handleReceived(parsed("PTRVICM,0,12,1,0,0,0,0,0,0,0"));
    handler->handleReceived(parsed("PTRVIDM,0,10,Bridge,RX,ON"));
    EXPECT_EQ(delivered, 0);
    handler->handleReceived(parsed("PTRVICM,0,9,0"));
    handler->handleReceived(parsed("PTRVICM,0,99,0"));
    EXPECT_EQ(delivered, 2);
}

TEST_F(Dispatch, VersionRequestAndNetworkSettingsReachTheSetup)
{
    handler->handleReceived(parsed("PTRVVER,1,1,II,TRV,Request,,,,,0"));
    EXPECT_TRUE(setup->getSendVersionInfo());

    handler->handleReceived(parsed("PTRVSCF,Bridge,172,16,5,33,VD0001,0042,5"));
    EXPECT_EQ(setup->getMx44Setup().getLocalID(), QStringLiteral("VD0042"));
    EXPECT_EQ(setup->getMx44Setup().getGroup(), QStringLiteral("VDRD"));
    EXPECT_EQ(setup->getMx44Setup().getUnitName(), QStringLiteral("Bridge"));
}

} // namespace
