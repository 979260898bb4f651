// What the delivery facade does with the datagrams that reach it: delivery of copies,
// pairing of displays, their heartbeats and silence, the standby filter and hostile input.
// Nothing here needs the network: datagrams go straight into the facade's receiving slot.
#include "logger.h"
#include "msgslp.h"
#include "msgvbw.h"
#include "nmeaparser.h"
#include "rows.h"
#include "test_delivery_support.h"
#include "udp_multicast_interface.h"
#include "udpmulticastgroupmsg.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace delivery;

namespace {

// Rows print as their names (see rows.h).
using ::PrintTo;

// Fixture that drives the delivery facade directly: each text datagram goes into its receiving
// slot, and what the facade emits is recorded in three lists that each test checks afterwards.
class DeliveryReceive : public ::testing::Test
{
protected:
    DeliveryReceive()
    {
        // Each delivered sentence's text and its from-paired flag are appended together, so
        // delivered[i] and fromPaired[i] describe the same message; the message is deleted once
        // both have been read.
        QObject::connect(&unit, &udp_multicast_interface::sigNmeaMsgReceived, [this](NmeaMessage* m) {
            delivered.append(m->getMsgBuffer());
            fromPaired.append(m->getFromPairedDevice());
            delete m;
        });
        // Diagnostics copies are recorded as channel, direction and sentence joined by spaces, for
        // example "LAN IN " followed by the sentence text, so tests compare whole strings.
        QObject::connect(&unit, &udp_multicast_interface::sigSendDiagnosticsInfo,
                         [this](const QString& channel, const QString& direction, NmeaMessage* m) {
                             echoed.append(channel + QLatin1Char(' ') + direction + QLatin1Char(' ') +
                                           m->getMsgBuffer());
                             delete m;
                         });
    }

    // received() turns the text into the datagram object the slot takes; no socket is involved.
    void receive(const QString& text) { unit.slotHandleUdpMulticast(received(text)); }

    // A connection request from sfi, addressed to the unit; values are the request's parameters in
    // order, so a test can leave some out or change them.
    void request(const QString& sfi, const QStringList& values)
    {
        receive(idmLine(ConnectionRequest, values, sfi, UnitEnvironment::unitSfi()));
    }
    // A well-formed request with the expected version; whether it pairs still depends on the sfi
    // and mac being accepted.
    void pair(const QString& sfi, const QString& mac)
    {
        request(sfi, {QStringLiteral("Request"), Version, mac});
    }

    // The once-a-second timer runs on the test's clock.
    void tick(int times) { Clock::advanceMs(1000LL * times); }

    // Declared before unit, so it is constructed before the facade and destroyed after it, because
    // C++ builds members in declaration order.
    UnitEnvironment env;
    udp_multicast_interface unit;
    QStringList delivered;
    QList<bool> fromPaired;
    // Tests that only want the echoes of a later datagram clear this first.
    QStringList echoed;
};

// No display is paired here, yet the configuration request reaches the core with its flag false,
// and its echo is the same sentence text behind the "LAN IN " prefix.
TEST_F(DeliveryReceive, AnAddressedSentenceIsEchoedToDiagnosticsAndDeliveredAsACopy)
{
    const QString text = icmLine(SendMeConfigurationCommand, {1}, Display1, UnitEnvironment::unitSfi());
    receive(text);
    const QString sentence = MsgICM(SendMeConfigurationCommand, {1}).getMsgBuffer();
    EXPECT_EQ(delivered, QStringList{sentence});
    EXPECT_EQ(echoed, QStringList{QStringLiteral("LAN IN ") + sentence});
    EXPECT_EQ(fromPaired, QList<bool>{false});
}

// Same sentence as the test above, but after Display1 pairs, the delivered copy carries the paired
// flag.
TEST_F(DeliveryReceive, ASentenceFromAPairedDisplayIsMarkedSo)
{
    pair(Display1, Mac1);
    receive(icmLine(SendMeConfigurationCommand, {1}, Display1, UnitEnvironment::unitSfi()));
    EXPECT_EQ(fromPaired, QList<bool>{true});
}

// Three lines numbered 1 to 3 of 3 from one source form one group, and the core must get three
// deliveries in the order sent.
TEST_F(DeliveryReceive, EverySentenceOfAGroupIsDeliveredInOrder)
{
    MsgICM a(SendMeConfigurationCommand, {1});
    MsgICM b(CalibrationCoeffitients, {2, 3});
    MsgIDM c(CommunicationDiagnostics, {QStringLiteral("Nmea_1"), QStringLiteral("StartInput")});
    const QString unitSfi = UnitEnvironment::unitSfi();
    pair(Display1, Mac1);
    // The pairing request was echoed too, so the list is emptied to count only the group's lines.
    echoed.clear();
    receive(line(&a, Display1, unitSfi, 1, 3) + line(&b, Display1, unitSfi, 2, 3) +
            line(&c, Display1, unitSfi, 3, 3));
    EXPECT_EQ(delivered, QStringList({a.getMsgBuffer(), b.getMsgBuffer(), c.getMsgBuffer()}));
    // One echo per sentence of the group.
    EXPECT_EQ(echoed.size(), 3);
}

// The second line's tag block carries a checksum that does not match, so the datagram as a whole
// delivers nothing, while diagnostics still get the first line's sentence and not the rejected
// one.
TEST_F(DeliveryReceive, AnInvalidDatagramIsOnlyEchoedForTheLinesThatHoldASentence)
{
    const QString good = icmLine(SendMeConfigurationCommand, {1}, Display1, UnitEnvironment::unitSfi());
    const QString badCrc = QStringLiteral("\\s:VD0001,n:002*00\\") + MsgICM(Reboot, {}).getMsgBuffer();
    receive(good + badCrc);
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_EQ(echoed, QStringList{QStringLiteral("LAN IN ") +
                                  MsgICM(SendMeConfigurationCommand, {1}).getMsgBuffer()});
}

// One malformed datagram, the name it prints under, and how many deliveries it may still cause.
struct HostileRow
{
    const char* name;
    QString text;
    int delivered;
};

class DeliveryHostile : public DeliveryReceive, public ::testing::WithParamInterface<HostileRow>
{
};

// Each row may deliver at most what it allows and must leave no display paired; a null datagram is
// fed in as well, and the slot must take it without effect.
TEST_P(DeliveryHostile, DoesNoHarm)
{
    receive(GetParam().text);
    unit.slotHandleUdpMulticast(nullptr);
    EXPECT_EQ(delivered.size(), GetParam().delivered);
    EXPECT_TRUE(unit.getAckedStatus().getPairedDevices().isEmpty());
}

// Rows cover an empty datagram, a first line whose sentence or tag block cannot be used, and
// identification messages short of their parameters; only a heartbeat without parameters passes on
// to the core, and it is not counted as a heartbeat.
INSTANTIATE_TEST_SUITE_P(
    Datagrams, DeliveryHostile,
    ::testing::Values(
        HostileRow{"NoLinesAtAll", QString(), 0},
        HostileRow{"FirstLineWithoutSentence",
                   QStringLiteral("\\s:VD0001,n:001*00\\$PTRVICM,0,19*00\r\n") +
                       icmLine(SendMeConfigurationCommand, {}, Display1, QStringLiteral("VD0101")),
                   0},
        HostileRow{"FirstLineWithoutSource",
                   QStringLiteral("\\n:001*") +
                       QString::number(0x6E ^ 0x3A ^ 0x30 ^ 0x30 ^ 0x31, 16).toUpper() +
                       QStringLiteral("\\") + MsgICM(SendMeConfigurationCommand, {}).getMsgBuffer(),
                   0},
        HostileRow{"AcknowledgementWithoutParameters",
                   idmLine(MsgAck, {}, Display1, QStringLiteral("VD0101")), 0},
        HostileRow{"AcknowledgementWithOneParameter",
                   idmLine(MsgAck, {QStringLiteral("0")}, Display1, QStringLiteral("VD0101")), 0},
        HostileRow{"ConnectionRequestWithoutParameters",
                   idmLine(ConnectionRequest, {}, Display1, QStringLiteral("VD0101")), 0},
        HostileRow{
            "ConnectionRequestWithoutVersion",
            idmLine(ConnectionRequest, {QStringLiteral("Request")}, Display1, QStringLiteral("VD0101")), 0},
        HostileRow{"HeartbeatWithoutParametersGoesOnUncounted",
                   idmLine(ProprietaryHeartbeat, {}, Display1, QStringLiteral("VD0101")), 1}),
    rowName<HostileRow>);

// ---------------------------------------------------------------------------------------
// Pairing

constexpr const char* MacA = "00:1E:C0:00:00:01";
// Two MACs that differ only in the last byte, so a second request under the same SFI can come from
// another device.
constexpr const char* MacB = "00:1E:C0:00:00:02";

// A pairing case: an optional earlier request from Display1, then the request under test, then the
// expected outcome.
struct PairingRow
{
    const char* name;
    QStringList first;     // the display's first request, empty for none
    QStringList second;    // the request under test
    const char* pairedMac; // the MAC the display is paired with afterwards, null for none
};

class DeliveryPairing : public DeliveryReceive, public ::testing::WithParamInterface<PairingRow>
{
};

TEST_P(DeliveryPairing, FollowsTheRequestVersionAndMac)
{
    // The earlier request goes first so the request under test meets an existing entry for
    // Display1.
    if (!GetParam().first.isEmpty())
        request(Display1, GetParam().first);
    request(Display1, GetParam().second);
    const MsgsAckedStatus& status = unit.getAckedStatus();
    // A null pairedMac means Display1 must not be paired at all after both requests.
    if (!GetParam().pairedMac) {
        EXPECT_FALSE(status.isDevicePaired(Display1));
    } else {
        EXPECT_EQ(status.getPairedDevices(), QStringList{Display1});
        // isDisplayConnected checks the MAC as well as the SFI, so it shows which request's MAC
        // was kept.
        EXPECT_TRUE(unit.isDisplayConnected(Display1, QLatin1String(GetParam().pairedMac)));
    }
    EXPECT_TRUE(delivered.isEmpty()) << "requests go no further";
    // Every request is echoed to diagnostics, accepted or not, so there is one echo per request
    // sent.
    EXPECT_EQ(echoed.size(), GetParam().first.isEmpty() ? 1 : 2);
}

// Only the word "Request" with the right version and a MAC pairs; a second request under the same
// SFI keeps the first MAC, and a repeat of the same request leaves a single entry.
INSTANTIATE_TEST_SUITE_P(
    Requests, DeliveryPairing,
    ::testing::Values(PairingRow{"RightVersionPairs", {}, {"Request", "1.0.14.5", MacA}, MacA},
                      PairingRow{"OtherVersionIsRefused", {}, {"Request", "1.0.14.4", MacA}, nullptr},
                      PairingRow{"OtherWordIsIgnored", {}, {"Confirm", "1.0.14.5", MacA}, nullptr},
                      PairingRow{"MissingMacIsRefused", {}, {"Request", "1.0.14.5"}, nullptr},
                      PairingRow{"SameSfiFromOtherMacKeepsTheFirst",
                                 {"Request", "1.0.14.5", MacA},
                                 {"Request", "1.0.14.5", MacB},
                                 MacA},
                      PairingRow{"RepeatedRequestPairsOnce",
                                 {"Request", "1.0.14.5", MacA},
                                 {"Request", "1.0.14.5", MacA},
                                 MacA}),
    rowName<PairingRow>);

// Fills the table with VD0001 upward, then adds one more display; the table stays at its maximum
// and the newcomer is refused, because nobody has been silent long enough to give way.
TEST_F(DeliveryReceive, ADisplayBeyondTheLimitIsNotPaired)
{
    // arg(i, 4, 10, '0') pads the number to four digits, so i = 1 gives "VD0001"; every entry
    // shares Mac1, so distinct SFIs may share one MAC.
    for (int i = 1; i <= MsgsAckedStatus::MaxPairedDevices; ++i)
        pair(QStringLiteral("VD%1").arg(i, 4, 10, QLatin1Char('0')), Mac1);
    pair(QStringLiteral("VD9999"), Mac2);
    EXPECT_EQ(unit.getAckedStatus().getPairedDevices().size(), MsgsAckedStatus::MaxPairedDevices);
    EXPECT_FALSE(unit.getAckedStatus().isDevicePaired(QStringLiteral("VD9999")));
}

// Malformed SFIs (a path, a space, lower case, a letter among the digits, an all-digit identity)
// and malformed MACs (a path, a non-hex digit) are all refused; the last pair shows that another
// talker and a lower-case hex MAC are accepted.
TEST_F(DeliveryReceive, OnlyWellFormedIdentitiesArePaired)
{
    for (const char* sfi : {"../../", "II 001", "ii0001", "II00A1", "120001"})
        pair(QLatin1String(sfi), Mac1);
    pair(Display1, QStringLiteral("../../../../tmp/x"));
    pair(Display2, QStringLiteral("00:1E:C0:00:00:0G"));
    EXPECT_TRUE(unit.getAckedStatus().getPairedDevices().isEmpty());
    pair(QStringLiteral("TV1111"), QStringLiteral("02:00:00:00:00:0a"));
    EXPECT_EQ(unit.getAckedStatus().getPairedDevices(), QStringList{QStringLiteral("TV1111")});
}

TEST_F(DeliveryReceive, AFullTableMakesRoomByDroppingTheDisplaySilentLongest)
{
    // Made-up identities fill the table and then fall silent; a real display that keeps its
    // heartbeat stays.
    pair(Display1, Mac1);
    // Max - 1 made-up identities from XX0010 upward, so together with Display1 the table is
    // exactly full.
    for (int i = 10; i < 10 + MsgsAckedStatus::MaxPairedDevices - 1; ++i)
        pair(QStringLiteral("XX%1").arg(i, 4, 10, QLatin1Char('0')), Mac2);
    ASSERT_EQ(unit.getAckedStatus().getPairedDevices().size(), MsgsAckedStatus::MaxPairedDevices);
    // Right after filling, nobody has been silent at all, so nobody is dropped.
    pair(QStringLiteral("VD0042"), Mac2);
    EXPECT_FALSE(unit.getAckedStatus().isDevicePaired(QStringLiteral("VD0042"))) << "nobody silent yet";

    // After exactly SilentForReplacement ticks the made-up entries are still not replaceable; the
    // heartbeat resets Display1's silence so it is never the one chosen.
    tick(MsgsAckedStatus::SilentForReplacement);
    receive(idmLine(ProprietaryHeartbeat, {Display1, Mac1}, Display1, UnitEnvironment::unitSfi()));
    pair(QStringLiteral("VD0042"), Mac2);
    EXPECT_FALSE(unit.getAckedStatus().isDevicePaired(QStringLiteral("VD0042"))) << "silent for 10 s only";

    // One more tick takes the made-up entries past SilentForReplacement, so replacement needs
    // strictly more silence than that.
    tick(1);
    // The made-up ones are equally silent; the first of them gives way.
    pair(QStringLiteral("VD0042"), Mac2);
    EXPECT_TRUE(unit.getAckedStatus().isDevicePaired(QStringLiteral("VD0042")));
    EXPECT_FALSE(unit.getAckedStatus().isDevicePaired(QStringLiteral("XX0010")));
    EXPECT_TRUE(unit.isDisplayConnected(Display1, Mac1));
    // The table stays full: one entry left and one came in.
    EXPECT_EQ(unit.getAckedStatus().getPairedDevices().size(), MsgsAckedStatus::MaxPairedDevices);
}

// A paired display may stay silent for 60 ticks; the 61st tick drops it.
TEST_F(DeliveryReceive, ASilentDisplayIsDroppedOnTheSixtyFirstTick)
{
    pair(Display1, Mac1);
    tick(60);
    EXPECT_TRUE(unit.isDisplayConnected(Display1, Mac1));
    tick(1);
    EXPECT_FALSE(unit.isDisplayConnected(Display1, Mac1));
}

TEST_F(DeliveryReceive, AHeartbeatWithTheRightMacKeepsTheDisplayPaired)
{
    pair(Display1, Mac1);
    tick(50);
    // A heartbeat naming Display1 but with Mac2 does not match the paired MAC, so the silence
    // counter keeps the 50 it reached.
    receive(idmLine(ProprietaryHeartbeat, {Display1, Mac2}, Display1, UnitEnvironment::unitSfi()));
    EXPECT_EQ(unit.getAckedStatus().getDisconnectCounter(Display1), 50) << "wrong MAC: not counted";
    // The right MAC resets the counter; without it, 50 plus 60 silent ticks would have dropped the
    // display. Both heartbeats, right and wrong MAC, are delivered.
    receive(idmLine(ProprietaryHeartbeat, {Display1, Mac1}, Display1, UnitEnvironment::unitSfi()));
    tick(60);
    EXPECT_TRUE(unit.isDisplayConnected(Display1, Mac1));
    EXPECT_EQ(delivered.size(), 2) << "heartbeats go on to the core";
}

// A ConnectionConfirmed command resets the counter to 0 like a heartbeat, emits the heartbeat
// signal with the SFI and an empty second argument, and is still delivered.
TEST_F(DeliveryReceive, AConfirmedConnectionCountsAsHeartbeatAndIsDelivered)
{
    QSignalSpy heartbeats(&unit, &udp_multicast_interface::sigDisplayHeartBeatReceived);
    pair(Display1, Mac1);
    tick(50);
    receive(icmLine(ConnectionConfirmed, {1}, Display1, UnitEnvironment::unitSfi()));
    EXPECT_EQ(unit.getAckedStatus().getDisconnectCounter(Display1), 0);
    ASSERT_EQ(heartbeats.count(), 1);
    EXPECT_EQ(heartbeats.at(0), (QVariantList{Display1, QString()}));
    EXPECT_EQ(delivered.size(), 1);
}

// ForceDisconnect from Display1 removes only Display1's pairing, leaving Display2, and is not
// delivered.
TEST_F(DeliveryReceive, AForcedDisconnectEndsThePairingAndGoesNoFurther)
{
    pair(Display1, Mac1);
    pair(Display2, Mac2);
    receive(icmLine(ForceDisconnect, {0, 1}, Display1, UnitEnvironment::unitSfi()));
    EXPECT_EQ(unit.getAckedStatus().getPairedDevices(), QStringList{Display2});
    EXPECT_TRUE(delivered.isEmpty());
}

// disconnectFromPairedWrongVersion clears the whole table and emits the incompatible-versions
// alarm exactly once.
TEST_F(DeliveryReceive, DisconnectingForAWrongVersionDropsEveryDisplayAndRaisesTheAlarm)
{
    QSignalSpy alarm(&unit, &udp_multicast_interface::incompatibleVersionsAlarm);
    pair(Display1, Mac1);
    pair(Display2, Mac2);
    unit.disconnectFromPairedWrongVersion();
    EXPECT_TRUE(unit.getAckedStatus().getPairedDevices().isEmpty());
    EXPECT_EQ(alarm.count(), 1);
}

// ---------------------------------------------------------------------------------------
// Standby

struct StandbyRow
{
    const char* name;
    // A function, so the sentence is built only when the row is used.
    std::function<QString()> text;
    bool delivered;
};

class DeliveryStandby : public DeliveryReceive, public ::testing::WithParamInterface<StandbyRow>
{
};

// With Display1 paired and the unit in standby, the row's datagram from Display1 to VD0101 must
// deliver one sentence or none.
TEST_P(DeliveryStandby, LetsOnlyTheStandbyExchangeThrough)
{
    pair(Display1, Mac1);
    UnitEnvironment::setStandby(true);
    receive(GetParam().text());
    EXPECT_EQ(delivered.size(), GetParam().delivered ? 1 : 0);
}

// Wraps one sentence as a single line from Display1 to VD0101; the rvalue reference lets rows pass
// a temporary.
QString fromDisplay(NmeaMessage&& sentence)
{
    return line(&sentence, Display1, QStringLiteral("VD0101"));
}

// In standby only the standby command, standby negotiation and sleep command pass; configuration
// and diagnostics commands are held back, and so is a standby exchange split across a two-line
// group.
INSTANTIATE_TEST_SUITE_P(
    Sentences, DeliveryStandby,
    ::testing::Values(StandbyRow{"StandbyCommand",
                                 [] {
                                     return fromDisplay(MsgICM(SystemStandby, {1, 1}));
                                 },
                                 true},
                      StandbyRow{"StandbyNegotiation", [] { return fromDisplay(MsgICM(99, {1})); }, true},
                      StandbyRow{"SleepCommand",
                                 [] {
                                     // The sleep command from Display1 targets Display2 and still
                                     // passes.
                                     MsgSLP slp;
                                     slp.targetSFI = Display2;
                                     slp.setToSleep = true;
                                     return fromDisplay(std::move(slp));
                                 },
                                 true},
                      StandbyRow{"ConfigurationRequest",
                                 [] { return fromDisplay(MsgICM(SendMeConfigurationCommand, {1})); }, false},
                      StandbyRow{"DiagnosticsCommand",
                                 [] { return fromDisplay(MsgIDM(CommunicationDiagnostics, {"Nmea_1"})); },
                                 false},
                      StandbyRow{"StandbyCommandInAGroup",
                                 [] {
                                     MsgICM a(SystemStandby, {1, 1});
                                     MsgICM b(99, {1});
                                     return line(&a, Display1, QStringLiteral("VD0101"), 1, 2) +
                                            line(&b, Display1, QStringLiteral("VD0101"), 2, 2);
                                 },
                                 false}),
    rowName<StandbyRow>);

// An unaddressed wake-up call (98) in standby removes every pairing and reaches the core as a
// standby negotiation (99) with the same parameter.
TEST_F(DeliveryReceive, AWakeUpCallInStandbyEndsEveryPairingAndArrivesAsNegotiation)
{
    pair(Display1, Mac1);
    pair(Display2, Mac2);
    UnitEnvironment::setStandby(true);
    receive(icmLine(98, {0}, Display1, QString()));
    EXPECT_TRUE(unit.getAckedStatus().getPairedDevices().isEmpty());
    EXPECT_EQ(delivered, QStringList{MsgICM(99, {0}).getMsgBuffer()});
}

// A hundred ticks in standby leave Display1 paired, so silence is not counted then; outside
// standby 61 ticks would drop it.
TEST_F(DeliveryReceive, InStandbyTheTickOnlyLetsAcknowledgementsExpire)
{
    pair(Display1, Mac1);
    UnitEnvironment::setStandby(true);
    tick(100);
    EXPECT_TRUE(unit.isDisplayConnected(Display1, Mac1));
}

// ---------------------------------------------------------------------------------------
// Sending without a network

TEST_F(DeliveryReceive, AFailedWriteIsLoggedOnceAMinuteAndTheSentenceDropped)
{
    // The log keeps the text without its line end.
    const QString text = QStringLiteral("Error sending msg on UDP,");
    // Counts occurrences in the logger's buffer, so the test compares against the count it found
    // before instead of assuming an empty log.
    const auto logged = [&] { return Logger::instance()->bufferedText().count(text); };
    const qsizetype before = logged();
    // The fixture never calls init, so every write fails; two failures in a row add a single log
    // line, and the failed sentence is not kept for repetition.
    unit.slotSendSingleMsg(new MsgICM(CalibrationCoeffitients, {1}), true);
    unit.slotSendSingleMsg(new MsgICM(CalibrationCoeffitients, {1}), true);
    EXPECT_EQ(logged(), before + 1);
    EXPECT_TRUE(unit.getSendingStack().getSingleMsgList().isEmpty());
    // Once a full interval has passed, the next failure is logged again.
    Clock::advanceMs(udp_multicast_interface::SendErrorLogIntervalMs);
    unit.slotSendSingleMsg(new MsgICM(CalibrationCoeffitients, {1}), true);
    EXPECT_EQ(logged(), before + 2);

    const QString groupText = QStringLiteral("Error sending UDP multicast msg,");
    const qsizetype groupBefore = Logger::instance()->bufferedText().count(groupText);
    // A failing group write is logged under its own text and leaves no group on the stack.
    unit.slotSendListOfMsgs(
        {new MsgICM(CalibrationCoeffitients, {1}), new MsgICM(SendMeConfigurationCommand, {})}, true);
    EXPECT_EQ(Logger::instance()->bufferedText().count(groupText), groupBefore + 1);
    EXPECT_TRUE(unit.getSendingStack().getGroupMsgList().isEmpty());
}

// ---------------------------------------------------------------------------------------
// Groups

struct GroupRow
{
    const char* name;
    const char* setupGroup; // empty: the first-start group
    const char* address;
    quint16 port;
};

// Needs no facade: it checks how the setup's group name maps to the transport's address and port.
class GroupSelection : public ::testing::TestWithParam<GroupRow>
{
};

TEST_P(GroupSelection, FollowsTheSetupsGroupName)
{
    UnitEnvironment env;
    // An empty setupGroup is an empty C string whose first character is zero, so setGroup is
    // skipped and the first-start group applies.
    if (*GetParam().setupGroup) {
        ASSERT_TRUE(
            SystemSetup::getInstance()->getMx44Setup().setGroup(QLatin1String(GetParam().setupGroup)));
    }
    UDP_61162_450* socket = UDP_61162_450::getInstance();
    socket->recalculateGroupIpAndPort();
    EXPECT_EQ(socket->getGroupAddress(), QHostAddress(QLatin1String(GetParam().address)));
    EXPECT_EQ(socket->getUdpPort(), GetParam().port);
}

INSTANTIATE_TEST_SUITE_P(Names, GroupSelection,
                         ::testing::Values(GroupRow{"FirstStartIsNavd", "", "239.192.0.4", 60004},
                                           GroupRow{"Misc", "MISC", "239.192.0.1", 60001},
                                           GroupRow{"Time", "TIME", "239.192.0.7", 60007},
                                           GroupRow{"Prop", "PROP", "239.192.0.8", 60008}),
                         rowName<GroupRow>);

// Unknown names fall back to NAVD's index 3, and indexes outside the table (8 and -1) map back to
// the name NAVD, so an unknown name ends on NAVD's address and port.
TEST(GroupTable, NamesAndIndexesOutsideTheTableMeanNavd)
{
    EXPECT_EQ(UDP_61162_450::groupNameToIndex(QStringLiteral("NAVD")), 3);
    EXPECT_EQ(UDP_61162_450::groupNameToIndex(QStringLiteral("VDRD")), 4);
    EXPECT_EQ(UDP_61162_450::groupNameToIndex(QStringLiteral("XXXX")), 3);
    EXPECT_EQ(UDP_61162_450::groupNameToIndex(QStringLiteral("navd")), 3);
    EXPECT_EQ(UDP_61162_450::groupIndexToName(0), QStringLiteral("MISC"));
    EXPECT_EQ(UDP_61162_450::groupIndexToName(8), QStringLiteral("NAVD"));
    EXPECT_EQ(UDP_61162_450::groupIndexToName(-1), QStringLiteral("NAVD"));
    EXPECT_EQ(UDP_61162_450::groupIndexToAddress(UDP_61162_450::groupNameToIndex(QStringLiteral("XXXX"))),
              QHostAddress(QStringLiteral("239.192.0.4")));
    EXPECT_EQ(UDP_61162_450::groupIndexToPort(UDP_61162_450::groupNameToIndex(QStringLiteral("XXXX"))),
              60004);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Commands count only from a paired display

struct UnpairedRow
{
    const char* name;
    // The sentence body, without "$" and checksum.
    const char* body;
    // Acted on (delivered) although the sender is not paired.
    bool passesUnpaired;
};

// Builds the row's sentence from its body: addCrcToMsgBuffer appends the checksum, the parser
// makes the sentence object, and line() wraps it for a given source and destination.
class DeliveryUnpaired : public DeliveryReceive, public ::testing::WithParamInterface<UnpairedRow>
{
protected:
    // Static because GetParam of WithParamInterface is static; each call parses anew, and the
    // unique_ptr frees the parsed sentence once line() has used it.
    static QString sentenceLine(const QString& source, const QString& dest)
    {
        std::unique_ptr<NmeaMessage> sentence(
            NmeaParser::parse(NmeaMessage::addCrcToMsgBuffer(QLatin1String(GetParam().body))));
        return line(sentence.get(), source, dest);
    }
    // The text the core should receive: the buffer of the same parsed sentence.
    QString expected() const
    {
        std::unique_ptr<NmeaMessage> sentence(
            NmeaParser::parse(NmeaMessage::addCrcToMsgBuffer(QLatin1String(GetParam().body))));
        return sentence->getMsgBuffer();
    }
};

// Each row is sent twice, addressed from Display1 and unaddressed from the unconfigured identity;
// before pairing only rows marked passesUnpaired arrive, as two copies, and after pairing both
// sources deliver every row.
TEST_P(DeliveryUnpaired, IsActedOnOnlyFromAPairedDisplayUnlessItChangesNothing)
{
    const QString unitSfi = UnitEnvironment::unitSfi();
    const QString unconfigured = QString::fromLatin1(UDP_61162_450::UnconfiguredSfi);
    receive(sentenceLine(Display1, unitSfi));
    receive(sentenceLine(unconfigured, QString()));
    const QStringList fromUnpaired =
        GetParam().passesUnpaired ? QStringList{expected(), expected()} : QStringList{};
    EXPECT_EQ(delivered, fromUnpaired);

    pair(Display1, Mac1);
    // The unconfigured identity can itself be paired, here under Mac2.
    pair(unconfigured, Mac2);
    delivered.clear();
    receive(sentenceLine(Display1, unitSfi));
    receive(sentenceLine(unconfigured, QString()));
    EXPECT_EQ(delivered, (QStringList{expected(), expected()}));
}

// Commands that change the unit (reboot, reset, identity, markers, dimming) need a paired sender;
// requests, heartbeats, version queries and measured data pass from anyone.
INSTANTIATE_TEST_SUITE_P(
    Sentences, DeliveryUnpaired,
    ::testing::Values(UnpairedRow{"Reboot", "PTRVICM,0,34", false},
                      UnpairedRow{"ResetToDefaults", "PTRVICM,0,8,0", false},
                      UnpairedRow{"IdentityAndAddress", "PTRVICM,0,10,172,16,5,21,7,3,65,83,101,5,0,0,0,66,1",
                                  false},
                      UnpairedRow{"UpdateMarkers", "PTRVICM,0,33,1", false},
                      UnpairedRow{"RemoteDimmingOn", "PTRVIDM,0,10,Bridge,ON,ON", false},
                      UnpairedRow{"DimmingToZero", "ECDDC,N,0,N,C", false},
                      UnpairedRow{"ConfigurationRequest", "PTRVICM,0,19,1", true},
                      UnpairedRow{"Heartbeat", "PTRVIDM,0,40,VD0001,00:1E:C0:00:00:01", true},
                      UnpairedRow{"VersionRequest", "PTRVVER,1,1,II,TRV,Request,,,,,0", true},
                      UnpairedRow{"SpeedThroughWater", "VDVBW,12.5,0.1,A,,,V,,V,,V", true}),
    rowName<UnpairedRow>);

// The log line names the source and the sentence type; three refusals within one interval give one
// line, one more after UnpairedLogIntervalMs gives another, and the command is never delivered.
TEST_F(DeliveryReceive, ARefusedCommandIsLoggedOnceAMinutePerSource)
{
    const QString text = QStringLiteral("Command from an unpaired device ignored: VD0001 ICM34");
    const auto logged = [&] { return Logger::instance()->bufferedText().count(text); };
    const qsizetype before = logged();
    for (int i = 0; i < 3; ++i)
        receive(icmLine(Reboot, {}, Display1, UnitEnvironment::unitSfi()));
    EXPECT_EQ(logged(), before + 1);
    Clock::advanceMs(udp_multicast_interface::UnpairedLogIntervalMs);
    receive(icmLine(Reboot, {}, Display1, UnitEnvironment::unitSfi()));
    EXPECT_EQ(logged(), before + 2);
    EXPECT_TRUE(delivered.isEmpty());
}
