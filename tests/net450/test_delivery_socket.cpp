// The unit on a real multicast group, with a plain socket in the test playing the display:
// which datagrams get in, what the unit answers, acknowledges and repeats, and what it
// sends while in standby. Runs inside a network namespace of its own (scripts/netns-run.sh)
// whose loopback carries multicast; without one the tests skip themselves.
#include "binaryblockparser.h"
#include "binaryimageblock.h"
#include "eventloop.h"
#include "logger.h"
#include "msgalrs.h"
#include "rows.h"
#include "test_delivery_support.h"
#include "udp_multicast_interface.h"
#include "udpmulticastgroupmsg.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QUdpSocket>
#include <gtest/gtest.h>

using namespace delivery;

namespace {

// Rows print as their names (see rows.h).
using ::PrintTo;

// Only a namespace whose one interface is a loopback that carries multicast keeps the
// tests' datagrams off every real network.
bool isolatedMulticastNetwork()
{
    // Counts every interface the process can see; any second interface, or a loopback without
    // multicast, makes the tests skip.
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    return all.size() == 1 && all.first().type() == QNetworkInterface::Loopback &&
           all.first().flags().testFlag(QNetworkInterface::CanMulticast);
}

// The display's side: a socket on the group that sends display datagrams and keeps what
// the unit sent, sentence by sentence.
class DisplaySocket
{
public:
    // Binds with shared address and reuse so the display and the unit can both listen on the
    // group's port on one host; returns false if the bind or the join fails, and callers assert on
    // it.
    bool open(const QHostAddress& group, quint16 port)
    {
        m_group = group;
        m_port = port;
        if (!m_socket.bind(QHostAddress::AnyIPv4, port,
                           QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
            return false;
        if (!m_socket.joinMulticastGroup(group))
            return false;
        // Lets a socket on the same host, such as the unit's, receive what this socket sends to
        // the group.
        m_socket.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 1);
        // Datagrams are read as they arrive, whenever the test runs the event loop.
        QObject::connect(&m_socket, &QUdpSocket::readyRead, [this] { read(); });
        return true;
    }

    // writeDatagram returns the number of bytes sent or -1; anything but a positive count fails
    // the test at once.
    void send(const QByteArray& bytes) { ASSERT_GT(m_socket.writeDatagram(bytes, m_group, m_port), 0); }
    // datagram() turns line text into the bytes the unit's socket takes in.
    void send(const QString& text) { send(datagram(text)); }

    // Sentence texts of the unit's text datagrams, with " d:" and the addressee when addressed.
    QStringList sentences;
    // Whole binary datagrams as received, header included.
    QList<QByteArray> binary;

private:
    // Reads every pending datagram: those starting with "RaUdP" are kept as binary, and the rest
    // are parsed as text groups after their first six bytes are skipped.
    void read()
    {
        while (m_socket.hasPendingDatagrams()) {
            const QByteArray bytes = m_socket.receiveDatagram().data();
            if (bytes.startsWith("RaUdP")) {
                binary.append(bytes);
                continue;
            }
            std::unique_ptr<UdpMulticastGroupMsg> group(
                UdpMulticastParser::parseUdpAsciMsg(QString::fromLatin1(bytes.mid(6))));
            const QList<UdpMulticastSingleMsg*>& lines = group->getMsgsList();
            // Through loopback the display also hears its own datagrams; groups whose first line
            // does not come from the unit are dropped, so only the unit's output is recorded.
            if (lines.isEmpty() || lines.first()->getSourceSfi() != UnitEnvironment::unitSfi()) {
                group->deleteNmeaMessages();
                continue;
            }
            QStringList texts;
            // Each line's trimmed sentence, plus " d:" and the addressee when the line has a
            // destination tag; lines of a group are joined with "|", so one entry holds one
            // datagram.
            for (const UdpMulticastSingleMsg* l : lines) {
                QString text = l->getNmeaMessage()->getMsgBuffer().trimmed();
                if (l->getUdpDestinationTag())
                    text += QStringLiteral(" d:") + l->getDestinationSfi();
                texts.append(text);
            }
            sentences.append(texts.join(QLatin1Char('|')));
            // On both paths the parsed sentences are released through deleteNmeaMessages before
            // the group object is freed.
            group->deleteNmeaMessages();
        }
    }

    QUdpSocket m_socket;
    QHostAddress m_group;
    quint16 m_port = 0;
};

// Trimmed so expected strings carry no line end, matching how sentences and delivered are
// recorded.
QString text(NmeaMessage&& sentence)
{
    return sentence.getMsgBuffer().trimmed();
}

// In these tests kind "0" marks a single acknowledgement and "1" a group one; type names the
// acknowledged sentence, or for a group the types of its sentences written one after another, as
// in "ICM19ICM25IDM3".
QString ack(const QString& kind, const QString& type)
{
    return text(MsgIDM(MsgAck, {kind, type}));
}

class DeliverySocket : public ::testing::Test
{
protected:
    // GTEST_SKIP in SetUp also skips the test body. Multicast loopback is set on the transport
    // before the unit is created, and the display then joins whatever group and port the unit's
    // transport reports.
    void SetUp() override
    {
        if (!isolatedMulticastNetwork())
            GTEST_SKIP() << "needs a network namespace of its own with multicast on loopback";
        UDP_61162_450::setMulticastLoopback(true);
        // Its once-a-second timer runs on the test's clock.
        unit = std::make_unique<udp_multicast_interface>();
        ASSERT_TRUE(unit->init());
        ASSERT_TRUE(display.open(UDP_61162_450::getInstance()->getGroupAddress(),
                                 UDP_61162_450::getInstance()->getUdpPort()));
        QObject::connect(unit.get(), &udp_multicast_interface::sigNmeaMsgReceived, [this](NmeaMessage* m) {
            delivered.append(m->getMsgBuffer().trimmed());
            delete m;
        });
    }

    // Destroys the unit first; left to member destruction, which runs in reverse declaration
    // order, the display would go before the unit.
    void TearDown() override { unit.reset(); }

    static QString unitSfi() { return UnitEnvironment::unitSfi(); }

    // Sends a marker addressed to the unit and waits until it is delivered: everything the
    // display sent before has then been dealt with.
    void settleIncoming()
    {
        // Starts at 1000 and only grows, so a marker never equals a value the tests send or an
        // earlier marker.
        static int n = 1000;
        const QString marker = text(MsgICM(SendMeConfigurationCommand, {++n}));
        display.send(icmLine(SendMeConfigurationCommand, {n}, Display1, unitSfi()));
        // Relies on the unit handling the display's datagrams in arrival order; the marker comes
        // from unpaired Display1 and still passes, because configuration requests need no pairing.
        // It is then removed so tests compare only their own deliveries.
        ASSERT_TRUE(processUntil([&] { return delivered.contains(marker); }));
        delivered.removeAll(marker);
    }

    // Has the unit send a marker and waits for it at the display: everything the unit sent
    // before has then arrived. The marker is an acknowledgement so it also passes in standby.
    void settleOutgoing()
    {
        // getAckMsg(type, false) arrives as ack("0", type), and the MARK number keeps each marker
        // distinct.
        static int n = 0;
        const QString type = QStringLiteral("MARK%1").arg(++n);
        unit->slotSendSingleMsg(udp_multicast_interface::getAckMsg(type, false), true);
        const QString marker = ack(QStringLiteral("0"), type);
        ASSERT_TRUE(processUntil([&] { return display.sentences.contains(marker); }));
        display.sentences.removeAll(marker);
    }

    void pair(const QString& sfi, const QString& mac)
    {
        display.send(idmLine(ConnectionRequest, {QStringLiteral("Request"), Version, mac}, sfi, unitSfi()));
        // Waits until the unit has accepted the request; the unit's reply is then flushed and
        // cleared so tests start with an empty list.
        ASSERT_TRUE(processUntil([&] { return unit->isDisplayConnected(sfi, mac); }));
        settleOutgoing();
        display.sentences.clear();
    }

    // Advances the test clock by one second, the period of the unit's timer.
    void tick() { Clock::advanceMs(1000); }

    UnitEnvironment env;
    std::unique_ptr<udp_multicast_interface> unit;
    DisplaySocket display;
    QStringList delivered;
};

// Recreates both the unit and the transport singleton, so the datagram below is the first after a
// fresh start.
TEST_F(DeliverySocket, TheVeryFirstDatagramAfterTheStartIsProcessed)
{
    // A display's pairing request right after the unit restarted must not be lost: only what
    // was queued while the socket was being set up is stale.
    unit.reset();
    UDP_61162_450::resetInstance();
    unit = std::make_unique<udp_multicast_interface>();
    QObject::connect(unit.get(), &udp_multicast_interface::sigNmeaMsgReceived, [this](NmeaMessage* m) {
        delivered.append(m->getMsgBuffer().trimmed());
        delete m;
    });
    ASSERT_TRUE(unit->init());
    // After init the transport no longer reports a first start.
    EXPECT_FALSE(UDP_61162_450::getInstance()->getFirstStart());
    display.send(icmLine(SendMeConfigurationCommand, {1}, Display1, unitSfi()));
    ASSERT_TRUE(processUntil([&] { return !delivered.isEmpty(); }));
    EXPECT_EQ(delivered, QStringList{text(MsgICM(SendMeConfigurationCommand, {1}))});
}

// While the join gate returns false, init fails, the transport stays closed and retries every
// JoinRetryMs; three intervals change nothing, and one interval after the gate opens the socket is
// open, retrying stops, the start is logged once and datagrams are delivered.
TEST_F(DeliverySocket, AGroupThatCannotBeJoinedAtStartIsJoinedOnceTheNetworkIsUp)
{
    unit.reset();
    UDP_61162_450::resetInstance();
    bool networkUp = false;
    // networkUp is captured by reference, so flipping it later changes what the gate reports at
    // the next retry.
    UDP_61162_450::setJoinGate([&] { return networkUp; });
    unit = std::make_unique<udp_multicast_interface>();
    QObject::connect(unit.get(), &udp_multicast_interface::sigNmeaMsgReceived, [this](NmeaMessage* m) {
        delivered.append(m->getMsgBuffer().trimmed());
        delete m;
    });
    UDP_61162_450* socket = UDP_61162_450::getInstance();
    const QString started = QStringLiteral("Network transport started");
    const qsizetype before = Logger::instance()->bufferedText().count(started);

    EXPECT_FALSE(unit->init());
    EXPECT_FALSE(socket->isOpen());
    EXPECT_TRUE(socket->isRetrying());
    Clock::advanceMs(3 * UDP_61162_450::JoinRetryMs);
    EXPECT_FALSE(socket->isOpen()) << "the network is still down";

    networkUp = true;
    Clock::advanceMs(UDP_61162_450::JoinRetryMs);
    EXPECT_TRUE(socket->isOpen());
    EXPECT_FALSE(socket->isRetrying());
    EXPECT_EQ(Logger::instance()->bufferedText().count(started), before + 1);
    display.send(icmLine(SendMeConfigurationCommand, {3}, Display1, unitSfi()));
    EXPECT_TRUE(
        processUntil([&] { return delivered.contains(text(MsgICM(SendMeConfigurationCommand, {3}))); }));
}

TEST_F(DeliverySocket, TheSocketLooksUpNoProxy)
{
    // The transport's QUdpSocket is found as its QObject child; NoProxy means Qt does no proxy
    // lookup for it.
    const auto* socket = UDP_61162_450::getInstance()->findChild<QUdpSocket*>();
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->proxy().type(), QNetworkProxy::NoProxy);
}

// ---------------------------------------------------------------------------------------
// Address filter

struct AddressRow
{
    const char* name;
    bool standby;
    // The datagram text, given the unit's SFI.
    std::function<QString(const QString&)> datagram;
    // What the core receives from it.
    QStringList delivered;
};

class DeliveryAddress : public DeliverySocket, public ::testing::WithParamInterface<AddressRow>
{
};

// Sends the row's datagram and then a marker behind it, so once the marker is delivered the row's
// datagram has been handled.
TEST_P(DeliveryAddress, DecidesWhatIsTakenIn)
{
    UnitEnvironment::setStandby(GetParam().standby);
    display.send(GetParam().datagram(unitSfi()));
    if (GetParam().standby) {
        // The marker of settleIncoming does not pass in standby; a standby command does.
        const QString marker = text(MsgICM(SystemStandby, {1, 1}));
        display.send(icmLine(SystemStandby, {1, 1}, Display1, unitSfi()));
        ASSERT_TRUE(processUntil([&] { return delivered.contains(marker); }));
        delivered.removeAll(marker);
    } else {
        settleIncoming();
    }
    EXPECT_EQ(delivered, GetParam().delivered);
}

// Built once at program start; rows use it for the configuration request with parameter 5.
const QString Config = text(MsgICM(SendMeConfigurationCommand, {5}));

// Taken in are datagrams addressed to the unit and unaddressed ones from an unconfigured identity;
// a datagram whose first line is for another unit is dropped whole, as is one from the unit's own
// SFI. In standby an unaddressed wake-up call arrives as negotiation 99, an unaddressed standby
// command does not, and outside standby the wake-up call is dropped.
INSTANTIATE_TEST_SUITE_P(
    Datagrams, DeliveryAddress,
    ::testing::Values(
        AddressRow{
            "AddressedToTheUnit",
            false,
            [](const QString& unit) { return icmLine(SendMeConfigurationCommand, {5}, Display1, unit); },
            {Config}},
        AddressRow{
            "AddressedToAnother",
            false,
            [](const QString&) { return icmLine(SendMeConfigurationCommand, {5}, Display1, Display2); },
            {}},
        AddressRow{"FirstLineToAnotherLaterLineToTheUnit",
                   false,
                   [](const QString& unit) {
                       MsgICM a(SendMeConfigurationCommand, {5});
                       MsgICM b(SendMeConfigurationCommand, {6});
                       return line(&a, Display1, Display2, 1, 2) + line(&b, Display1, unit, 2, 2);
                   },
                   {}},
        AddressRow{
            "UnaddressedFromAConfiguredDevice",
            false,
            [](const QString&) { return icmLine(SendMeConfigurationCommand, {5}, Display1, QString()); },
            {}},
        AddressRow{"UnaddressedFromAnUnconfiguredDevice",
                   false,
                   [](const QString&) {
                       return icmLine(SendMeConfigurationCommand, {5}, QStringLiteral("TV1111"), QString());
                   },
                   {Config}},
        AddressRow{"FromTheUnitItself",
                   false,
                   [](const QString& unit) { return icmLine(SendMeConfigurationCommand, {5}, unit, unit); },
                   {}},
        AddressRow{"UnaddressedWakeUpCallInStandby",
                   true,
                   [](const QString&) { return icmLine(98, {0}, Display1, QString()); },
                   {text(MsgICM(99, {0}))}},
        AddressRow{"UnaddressedStandbyCommandInStandby",
                   true,
                   [](const QString&) {
                       return icmLine(SystemStandby, {0, 1}, Display1, QString());
                   },
                   {}},
        AddressRow{"UnaddressedWakeUpCallOutsideStandby",
                   false,
                   [](const QString&) { return icmLine(98, {0}, Display1, QString()); },
                   {}}),
    rowName<AddressRow>);

TEST_F(DeliverySocket, ABurstLargerThanOneBatchIsAllTakenIn)
{
    // One and a half batches plus 30, so reading the burst takes at least two batches.
    constexpr int Count = 3 * UDP_61162_450::MaxDatagramsPerBatch / 2 + 30;
    for (int i = 0; i < Count; ++i)
        display.send(icmLine(SendMeConfigurationCommand, {i}, Display1, unitSfi()));
    // Five seconds are allowed; the streamed message shows how many sentences arrived.
    ASSERT_TRUE(processUntil([&] { return delivered.size() == Count; }, 5000)) << delivered.size();
    // The last delivery is the last one sent, i = Count - 1, so no batch was skipped at the end.
    EXPECT_EQ(delivered.last(), text(MsgICM(SendMeConfigurationCommand, {Count - 1})));
}

// A burst of anything, more than the socket's batches take at once, must not leave the
// socket deaf: the display that pairs afterwards is answered.
class DeliveryBurst : public DeliverySocket, public ::testing::WithParamInterface<int>
{
};

// The "hello" datagrams are not valid text groups; after them the unit must still pair a display
// and deliver its request.
TEST_P(DeliveryBurst, LeavesTheUnitAnsweringAPairingRequest)
{
    for (int i = 0; i < GetParam(); ++i)
        display.send(QByteArray("hello"));
    // Gives the burst 50 ms to be read before the pairing request follows.
    processFor(50);
    display.send(idmLine(ConnectionRequest, {QStringLiteral("Request"), Version, Mac1}, Display1, unitSfi()));
    EXPECT_TRUE(processUntil([&] { return unit->isDisplayConnected(Display1, Mac1); }, 3000));
    display.send(icmLine(SendMeConfigurationCommand, {7}, Display1, unitSfi()));
    EXPECT_TRUE(
        processUntil([&] { return delivered.contains(text(MsgICM(SendMeConfigurationCommand, {7}))); }));
}

INSTANTIATE_TEST_SUITE_P(Datagrams, DeliveryBurst, ::testing::Values(50, 65, 128, 400, 3000));

TEST_F(DeliverySocket, ABinaryDatagramGoesToTheBlockParser)
{
    BinaryBlockParser* parser = BinaryBlockParser::getInstance();
    // Drains images left by earlier tests, so the check below sees only this one.
    while (parser->isThereRedyImage())
        parser->takeCompleteImage();
    const QByteArray data(200, 'x');
    // 200 bytes fit into a single datagram, which the assertion checks before sending.
    const BinaryImageBlock block(data, Display1, QStringLiteral("XXXXXX"), QStringLiteral("RaUdP"));
    ASSERT_EQ(block.getDatagramCount(), 1u);
    display.send(block.getDatagram(0));
    ASSERT_TRUE(processUntil([&] { return parser->isThereRedyImage(); }));
    EXPECT_EQ(parser->takeCompleteImage(), data);
}

TEST_F(DeliverySocket, BinaryDataIsSentInDatagramsOfAtMost1400Bytes)
{
    // 3000 bytes go out as three datagrams, and each arrives whole at the display as one entry of
    // binary.
    unit->slotSendBinaryToUDP(QByteArray(3000, 'y'));
    ASSERT_TRUE(processUntil([&] { return display.binary.size() == 3; }));
    EXPECT_EQ(display.binary.at(0).size(), 1400);
    EXPECT_EQ(display.binary.at(1).size(), 1400);
    EXPECT_EQ(display.binary.at(2).size(), 34 + 307);
}

// ---------------------------------------------------------------------------------------
// Pairing replies and acknowledgements

struct ReplyRow
{
    const char* name;
    QStringList first; // an earlier request of the same display, empty for none
    QStringList request;
    const char* answer;
};

class DeliveryReply : public DeliverySocket, public ::testing::WithParamInterface<ReplyRow>
{
};

// Where given, the first request from the same SFI comes before the request under test; each
// request gets its own reply, and the last one is checked. Replies carry no destination, so they
// have no " d:" suffix.
TEST_P(DeliveryReply, AnswersTheConnectionRequestUnaddressed)
{
    if (!GetParam().first.isEmpty())
        display.send(idmLine(ConnectionRequest, GetParam().first, Display1, unitSfi()));
    display.send(idmLine(ConnectionRequest, GetParam().request, Display1, unitSfi()));
    settleIncoming();
    settleOutgoing();
    const QString reply =
        text(MsgIDM(ConnectionRequest, {QLatin1String(GetParam().answer), Version, UnitMac}));
    ASSERT_FALSE(display.sentences.isEmpty());
    EXPECT_EQ(display.sentences.last(), reply);
    EXPECT_EQ(display.sentences.size(), GetParam().first.isEmpty() ? 1 : 2);
    // At most one entry for Display1, whether the answer was confirm, deny or a repeat.
    EXPECT_LE(unit->getAckedStatus().getPairedDevices().size(), 1);
}

// Only the right version with a well-formed MAC not already held under that SFI by another device
// is confirmed; repeating the same request is confirmed again.
INSTANTIATE_TEST_SUITE_P(
    Requests, DeliveryReply,
    ::testing::Values(
        ReplyRow{"RightVersionIsConfirmed", {}, {"Request", "1.0.14.5", "00:1E:C0:00:00:01"}, "Confirm"},
        ReplyRow{"OtherVersionIsDenied", {}, {"Request", "1.0.15.0", "00:1E:C0:00:00:01"}, "Deny"},
        ReplyRow{"SameSfiFromOtherMacIsDenied",
                 {"Request", "1.0.14.5", "00:1E:C0:00:00:01"},
                 {"Request", "1.0.14.5", "00:1E:C0:00:00:02"},
                 "Deny"},
        ReplyRow{"MacAddressThatIsAPathIsDenied", {}, {"Request", "1.0.14.5", "../../../../tmp/x"}, "Deny"},
        ReplyRow{"MacAddressWithFiveParts", {}, {"Request", "1.0.14.5", "00:1E:C0:00:01"}, "Deny"},
        ReplyRow{"RepeatedRequestIsConfirmedAgain",
                 {"Request", "1.0.14.5", "00:1E:C0:00:00:01"},
                 {"Request", "1.0.14.5", "00:1E:C0:00:00:01"},
                 "Confirm"}),
    rowName<ReplyRow>);

// ICM25 is acknowledged with kind "0", and the command still reaches the core.
TEST_F(DeliverySocket, ACommandThatNeedsAnAcknowledgementIsAcknowledgedAndActedOn)
{
    pair(Display1, Mac1);
    display.send(icmLine(CalibrationCoeffitients, {1, 2}, Display1, unitSfi()));
    settleIncoming();
    settleOutgoing();
    EXPECT_EQ(display.sentences, QStringList{ack(QStringLiteral("0"), QStringLiteral("ICM25"))});
    EXPECT_EQ(delivered, QStringList{text(MsgICM(CalibrationCoeffitients, {1, 2}))});
}

// An unpaired display's reset is neither acknowledged nor delivered; the failure message prints
// any sentences that did arrive.
TEST_F(DeliverySocket, ACommandFromAnUnpairedDisplayIsAnsweredWithNothing)
{
    display.send(icmLine(RestToDefault, {0}, Display1, unitSfi()));
    settleIncoming();
    settleOutgoing();
    EXPECT_TRUE(display.sentences.isEmpty()) << display.sentences.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(delivered.isEmpty());
}

// Only one sentence of the three needs acknowledgement, yet the group gets a single group
// acknowledgement listing all three types in order, and every sentence is delivered.
TEST_F(DeliverySocket, AGroupWithOneSentenceThatNeedsAnAcknowledgementIsAcknowledgedOnceAsAGroup)
{
    pair(Display1, Mac1);
    MsgICM a(SendMeConfigurationCommand, {1});
    MsgICM b(CalibrationCoeffitients, {2});
    MsgIDM c(CommunicationDiagnostics, {QStringLiteral("Nmea_1"), QStringLiteral("StartInput")});
    display.send(line(&a, Display1, unitSfi(), 1, 3) + line(&b, Display1, unitSfi(), 2, 3) +
                 line(&c, Display1, unitSfi(), 3, 3));
    settleIncoming();
    settleOutgoing();
    EXPECT_EQ(display.sentences, QStringList{ack(QStringLiteral("1"), QStringLiteral("ICM19ICM25IDM3"))});
    EXPECT_EQ(delivered.size(), 3);
}

// setDestSFI makes the line carry a destination tag, recorded as " d:" plus Display2.
TEST_F(DeliverySocket, ASentenceWithADestinationIsSentAddressed)
{
    auto* icm = new MsgICM(SendMeConfigurationCommand, {3});
    icm->setDestSFI(Display2);
    unit->slotSendSingleMsg(icm, true);
    settleOutgoing();
    EXPECT_EQ(display.sentences,
              QStringList{text(MsgICM(SendMeConfigurationCommand, {3})) + " d:" + Display2});
}

// ---------------------------------------------------------------------------------------
// Waiting for acknowledgements

TEST_F(DeliverySocket, ACommandStaysStackedUntilBothDisplaysAcknowledgeWithoutBeingRepeated)
{
    pair(Display1, Mac1);
    pair(Display2, Mac2);
    // With two displays paired the command waits for both acknowledgements; after Display1's alone
    // it stays on the stack and does not count as acknowledged.
    unit->slotSendSingleMsg(new MsgICM(CalibrationCoeffitients, {4}), true);
    tick();
    display.send(idmLine(MsgAck, {QStringLiteral("0"), QStringLiteral("ICM25")}, Display1, unitSfi()));
    settleIncoming();
    tick();
    EXPECT_EQ(unit->getSendingStack().getSingleMsgList().size(), 1);
    EXPECT_FALSE(unit->getAckedStatus().getMessageAcked(QStringLiteral("ICM25")));

    // Display2's acknowledgement completes the command and the stack empties; the display heard it
    // exactly once across both ticks, so it was not repeated while waiting.
    display.send(idmLine(MsgAck, {QStringLiteral("0"), QStringLiteral("ICM25")}, Display2, unitSfi()));
    settleIncoming();
    EXPECT_TRUE(unit->getSendingStack().getSingleMsgList().isEmpty());
    EXPECT_TRUE(unit->getAckedStatus().getMessageAcked(QStringLiteral("ICM25")));
    settleOutgoing();
    EXPECT_EQ(display.sentences, QStringList{text(MsgICM(CalibrationCoeffitients, {4}))});
}

TEST_F(DeliverySocket, ACommandNobodyAcknowledgesExpiresAfterFiveSeconds)
{
    pair(Display1, Mac1);
    pair(Display2, Mac2);
    unit->slotSendSingleMsg(new MsgICM(CalibrationCoeffitients, {4}), true);
    // Five ticks reach exactly 5000 ms, which does not yet expire the command.
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(unit->getSendingStack().getSingleMsgList().size(), 1) << "five seconds are not over yet";
    // One more millisecond passes the limit, and the timer's handler is called directly; expiry
    // removes the command and marks ICM25 as acknowledged.
    Clock::advanceMs(1);
    unit->sendingTimerTimeout();
    EXPECT_TRUE(unit->getSendingStack().getSingleMsgList().isEmpty());
    EXPECT_TRUE(unit->getAckedStatus().getMessageAcked(QStringLiteral("ICM25")));
}

TEST_F(DeliverySocket, AnAlertStatusIsRepeatedEverySecondUntilAcknowledged)
{
    pair(Display1, Mac1);
    const QString alrs = text(MsgALRS(0, QStringLiteral("STW HIGH"), 2, QString(), 0, QString(), 0));
    // One send plus two ticks give three copies, because an ALRS is repeated on each tick until
    // acknowledged.
    unit->slotSendSingleMsg(new MsgALRS(0, QStringLiteral("STW HIGH"), 2, QString(), 0, QString(), 0), true);
    tick();
    tick();
    settleOutgoing();
    EXPECT_EQ(display.sentences, QStringList({alrs, alrs, alrs}));

    display.sentences.clear();
    // After Display1 acknowledges the ALRS, the next tick sends nothing and the stack is empty.
    display.send(idmLine(MsgAck, {QStringLiteral("0"), QStringLiteral("ALRS")}, Display1, unitSfi()));
    settleIncoming();
    tick();
    settleOutgoing();
    EXPECT_TRUE(display.sentences.isEmpty());
    EXPECT_TRUE(unit->getSendingStack().getSingleMsgList().isEmpty());
}

TEST_F(DeliverySocket, AGroupIsRepeatedWholeUntilAcknowledgedAsAGroup)
{
    pair(Display1, Mac1);
    // The whole group as DisplaySocket records one datagram: both sentences joined by "|".
    const QString group = text(MsgICM(SendMeConfigurationCommand, {1})) + QLatin1Char('|') +
                          text(MsgALRS(0, QStringLiteral("A"), 1, QString(), 0, QString(), 0));
    unit->slotSendListOfMsgs({new MsgICM(SendMeConfigurationCommand, {1}),
                              new MsgALRS(0, QStringLiteral("A"), 1, QString(), 0, QString(), 0)},
                             true);
    // One send plus one tick give two identical datagrams.
    tick();
    settleOutgoing();
    EXPECT_EQ(display.sentences, QStringList({group, group}));

    display.sentences.clear();
    // Kind "1" with the group's types "ICM19ALRS" clears the group.
    display.send(idmLine(MsgAck, {QStringLiteral("1"), QStringLiteral("ICM19ALRS")}, Display1, unitSfi()));
    settleIncoming();
    EXPECT_TRUE(unit->getSendingStack().getGroupMsgList().isEmpty());
    tick();
    settleOutgoing();
    EXPECT_TRUE(display.sentences.isEmpty());
}

TEST_F(DeliverySocket, AGroupWithoutSentencesThatNeedAnAcknowledgementIsNotKept)
{
    // Neither sentence needs acknowledgement, so the group is sent once and never stacked.
    unit->slotSendListOfMsgs({new MsgICM(SendMeConfigurationCommand, {1}), new MsgICM(Reboot, {})}, true);
    settleOutgoing();
    EXPECT_EQ(display.sentences.size(), 1);
    EXPECT_TRUE(unit->getSendingStack().getGroupMsgList().isEmpty());
}

// ---------------------------------------------------------------------------------------
// Standby

struct StandbySendRow
{
    const char* name;
    std::function<NmeaMessage*()> sentence;
    bool sent;
};

class DeliveryStandbySend : public DeliverySocket, public ::testing::WithParamInterface<StandbySendRow>
{
};

// In standby a single sentence is sent only if it belongs to the standby exchange or is an
// acknowledgement.
TEST_P(DeliveryStandbySend, SendsOnlyTheStandbyExchange)
{
    UnitEnvironment::setStandby(true);
    NmeaMessage* sentence = GetParam().sentence();
    // The expected text is read before the sentence is handed to slotSendSingleMsg.
    const QString expected = sentence->getMsgBuffer().trimmed();
    unit->slotSendSingleMsg(sentence, true);
    settleOutgoing();
    EXPECT_EQ(display.sentences, GetParam().sent ? QStringList{expected} : QStringList());
}

// Sent in standby: standby command, negotiation 99, wake-up 98 and an acknowledgement; held back:
// other commands, a connection confirmation and an alert status.
INSTANTIATE_TEST_SUITE_P(
    Sentences, DeliveryStandbySend,
    ::testing::Values(
        StandbySendRow{"StandbyCommand",
                       [] {
                           return new MsgICM(SystemStandby, {1, 1});
                       },
                       true},
        StandbySendRow{"StandbyNegotiation", [] { return new MsgICM(99, {1}); }, true},
        StandbySendRow{"WakeUpCall", [] { return new MsgICM(98, {0}); }, true},
        StandbySendRow{"Acknowledgement", [] { return udp_multicast_interface::getAckMsg("ICM9", false); },
                       true},
        StandbySendRow{"OtherCommand", [] { return new MsgICM(SendMeConfigurationCommand, {1}); }, false},
        StandbySendRow{"OtherData", [] { return new MsgIDM(ConnectionRequest, {"Confirm"}); }, false},
        StandbySendRow{"AlertStatus", [] { return new MsgALRS(0, "A", 1, "", 0, "", 0); }, false}),
    rowName<StandbySendRow>);

TEST_F(DeliverySocket, InStandbyNoGroupIsSent)
{
    UnitEnvironment::setStandby(true);
    // Even a group made only of standby sentences is not sent in standby.
    unit->slotSendListOfMsgs({new MsgICM(SystemStandby, {1, 1}), new MsgICM(99, {1})}, true);
    settleOutgoing();
    EXPECT_TRUE(display.sentences.isEmpty());
}

TEST_F(DeliverySocket, InStandbyNothingIsRepeated)
{
    pair(Display1, Mac1);
    // The ALRS goes out once before standby; the tick after standby begins does not repeat it.
    unit->slotSendSingleMsg(new MsgALRS(0, QStringLiteral("A"), 1, QString(), 0, QString(), 0), true);
    UnitEnvironment::setStandby(true);
    tick();
    settleOutgoing();
    EXPECT_EQ(display.sentences.size(), 1);
}

// ---------------------------------------------------------------------------------------
// Group change

TEST_F(DeliverySocket, AChangedGroupIsJoinedOnTheSameSocket)
{
    ASSERT_TRUE(SystemSetup::getInstance()->getMx44Setup().setGroup(QStringLiteral("VDRD")));
    ASSERT_TRUE(unit->updateUdpGroup());
    EXPECT_EQ(UDP_61162_450::getInstance()->getGroupAddress(), QHostAddress(QStringLiteral("239.192.0.5")));
    EXPECT_EQ(UDP_61162_450::getInstance()->getUdpPort(), 60005);

    // A second display socket on the new group; the fixture's display stays on the old one.
    DisplaySocket vdrd;
    ASSERT_TRUE(vdrd.open(QHostAddress(QStringLiteral("239.192.0.5")), 60005));
    vdrd.send(icmLine(SendMeConfigurationCommand, {9}, Display1, unitSfi()));
    ASSERT_TRUE(processUntil([&] { return !delivered.isEmpty(); }));
    EXPECT_EQ(delivered, QStringList{text(MsgICM(SendMeConfigurationCommand, {9}))});
    unit->slotSendSingleMsg(new MsgICM(SendMeConfigurationCommand, {8}), true);
    ASSERT_TRUE(processUntil([&] { return !vdrd.sentences.isEmpty(); }));
    EXPECT_EQ(vdrd.sentences, QStringList{text(MsgICM(SendMeConfigurationCommand, {8}))});
}

} // namespace
