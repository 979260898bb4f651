/*
 * Sits between the program and the multicast socket singleton, for sending and for receiving.
 * Outgoing sentences and groups are written to the group at once. Those whose full type needs
 * acknowledgement are kept in sendingStack, and the once-a-second timer re-sends them until
 * acknowledged or expired. Incoming datagrams come from the socket's signal. They are filtered by
 * standby and pairing, then answered (acknowledgements, connection requests), and copies are
 * handed to receivers. ackedStatus holds the state shared by both paths: the registered types, the
 * acknowledgement flags, the paired displays and their disconnect counters.
 */
#include "udp_multicast_interface.h"

#include "binaryimageblock.h"
#include "clock.h"
#include "handover.h"
#include "ip_handler.h"
#include "logger.h"
#include "msgcommands.h"
#include "msgicm.h"
#include "msgidm.h"
#include "udp_61162_450.h"
#include "udpdestinationtag.h"
#include "udpmulticastcreator.h"
#include "udpmulticastgroupmsg.h"
#include "udpmulticastsinglemsg.h"
#include "udpsourcetag.h"
#include "unittimer.h"

#include <QLoggingCategory>
#include <QMetaMethod>
#include <QRegularExpression>
#include <memory>

// With QtInfoMsg as the lowest level, the qCDebug lines of this category stay silent until logging
// rules enable them; the qCInfo refusals are printed.
Q_LOGGING_CATEGORY(lcUdpInterface, "net450.udp_multicast_interface", QtInfoMsg)
// The spacing of the once-a-second tick, for measuring how a loaded network delays it.
Q_LOGGING_CATEGORY(lcUdpTiming, "net450.timing", QtInfoMsg)

namespace {

bool inStandby()
{
    return UDP_61162_450::inStandby();
}

// Commands of the unit or its displays, and what of them passes from a source that is not
// paired (command -1: every sentence of the type).
const char* const CommandTypes[] = {"ICM", "IDM", "DDC", "SCF", "SLP", "GCF", "VER"};
struct UnpairedPass
{
    const char* type;
    int command;
};
// Example: an "IDM" with MsgAck from an unpaired source passes. An "ICM" with ForceDisconnect has
// no entry, so it is refused.
const UnpairedPass PassUnpaired[] = {
    {"IDM", MsgAck},
    {"IDM", ConnectionRequest},
    {"IDM", ProprietaryHeartbeat},
    {"ICM", SendMeConfigurationCommand},
    {"ICM", ConnectionConfirmed},
    {"ICM", StandbyNegotiationWakeUpAll},
    {"GCF", -1},
    {"VER", -1},
};

// The result is -1 for anything but ICM and IDM. "DDC", "SCF" and "SLP" have no entry in
// PassUnpaired, so from an unpaired source they never pass.
int commandOf(const NmeaMessage* message)
{
    if (const auto* icm = dynamic_cast<const MsgICM*>(message))
        return icm->commandID;
    if (const auto* idm = dynamic_cast<const MsgIDM*>(message))
        return idm->commandID;
    return -1;
}

const char* const LanChannel = "LAN";
const char* const DirectionIn = "IN";

} // namespace

// The timer runs from construction, before init() has opened the socket; until then its re-sends
// fail and are only logged.
udp_multicast_interface::udp_multicast_interface(QObject* parent)
    : QObject(parent), udp61162_450(UDP_61162_450::getInstance()), sendingTimer(new UnitTimer(this))
{
    connect(udp61162_450.data(), &UDP_61162_450::sigHandleUdpMulticast, this,
            &udp_multicast_interface::slotHandleUdpMulticast);
    // A child, so that it follows the facade to another thread and a test can find it.
    sendingTimer->setObjectName(QStringLiteral("sendingTimer"));
    connect(sendingTimer, &UnitTimer::timeout, this, &udp_multicast_interface::sendingTimerTimeout);
    sendingTimer->start(SendingPeriodMs);
    registerAckRequiredTypes();
}

udp_multicast_interface::~udp_multicast_interface() = default;

void udp_multicast_interface::registerAckRequiredTypes()
{
    // checkExpiryTime pairs each registered type with its position in getAckRequiredTypes(), so
    // this list also sets those positions. The entries are matched against getFullType: "ICM25"
    // for commands, "ALRS" for others.
    static const char* const types[] = {
        "ICM5",  "ICM6",  "ICM7",  "ICM8",  "ICM9",  "ICM10", "ICM11", "ICM12",
        "ICM13", "ICM14", "ICM15", "ICM16", "ICM18", "ICM21", "ICM24", "ICM25",
        "ICM27", "ICM28", "IDM11", "ICM33", "ICM39", "ALRS",  "DDC",
    };
    for (const char* type : types)
        ackedStatus.addAckRequiredType(QLatin1String(type));
}

bool udp_multicast_interface::init()
{
    // False without a socket object, as well as when bind or join fails.
    return udp61162_450 && udp61162_450->init();
}

bool udp_multicast_interface::updateUdpGroup()
{
    return udp61162_450 && udp61162_450->updateUdpGroup();
}

QString udp_multicast_interface::getLocalSfi() const
{
    return UDP_61162_450::localSfi();
}

// Sentence types outside CommandTypes (status and data) always pass. A command type passes only
// when a PassUnpaired entry has its type and either its command number or -1.
bool udp_multicast_interface::passesUnpaired(const NmeaMessage* message)
{
    const QString type = message->messageType();
    bool command = false;
    for (const char* t : CommandTypes)
        command = command || type == QLatin1String(t);
    if (!command)
        return true;
    const int number = commandOf(message);
    for (const UnpairedPass& pass : PassUnpaired) {
        if (type == QLatin1String(pass.type) && (pass.command < 0 || pass.command == number))
            return true;
    }
    return false;
}

bool udp_multicast_interface::isWellFormedSfi(const QString& sfi)
{
    // Two capitals and four digits, as "VD0101"; "vd0101" or "VD01011" are refused.
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9]{4}$"));
    return form.match(sfi).hasMatch();
}

bool udp_multicast_interface::isWellFormedMac(const QString& mac)
{
    // Six colon-separated hex pairs of either case, as "00:1a:2B:3c:4D:5e".
    static const QRegularExpression form(QStringLiteral("^[0-9A-Fa-f]{2}(:[0-9A-Fa-f]{2}){5}$"));
    return form.match(mac).hasMatch();
}

// Refuses with at most one log line per sender per UnpairedLogIntervalMs. A stored time later than
// now (clock set back) counts as expired, so the sender is logged again.
bool udp_multicast_interface::mayCommand(const QString& sender, const NmeaMessage* message)
{
    if (ackedStatus.isDevicePaired(sender) || passesUnpaired(message))
        return true;
    // Nobody can pair with a unit in standby (connection requests are not taken then, and the
    // wake-up call ends every pairing), so the standby exchange itself is taken from anyone.
    if (inStandby() && sendableInStandby(message) && !dynamic_cast<const MsgIDM*>(message))
        return true;
    const qint64 now = Clock::nowMs();
    const auto last = m_lastUnpairedLogMs.constFind(sender);
    if (last != m_lastUnpairedLogMs.constEnd() && now >= *last && now - *last < UnpairedLogIntervalMs)
        return false;
    // The map is bounded. When full, entries outside the interval are pruned first. If it is still
    // full, the refusal goes unlogged rather than displacing a sender still within its interval.
    if (m_lastUnpairedLogMs.size() >= MaxUnpairedLogSources) {
        m_lastUnpairedLogMs.removeIf([now](const auto& entry) {
            return now < entry.value() || now - entry.value() >= UnpairedLogIntervalMs;
        });
        if (m_lastUnpairedLogMs.size() >= MaxUnpairedLogSources)
            return false;
    }
    m_lastUnpairedLogMs.insert(sender, now);
    Logger::instance()->append(QStringLiteral("Command from an unpaired device ignored: ") + sender +
                                   QLatin1Char(' ') + msgsSendingStack::getFullType(message),
                               LOG_WARNING);
    return false;
}

bool udp_multicast_interface::isDisplayConnected(const QString& sfi, const QString& mac) const
{
    return ackedStatus.isPaired(sfi, mac);
}

// Parameters are the group flag ("1" for a group, "0" for one sentence) and the full type. For a
// group that is the concatenation, as "ICM25ALRS". handleAckMsg reads the same layout.
MsgIDM* udp_multicast_interface::getAckMsg(const QString& type, bool group)
{
    return new MsgIDM(MsgAck, {group ? QStringLiteral("1") : QStringLiteral("0"), type});
}

qint64 udp_multicast_interface::send(const QByteArray& datagram)
{
    return udp61162_450 ? udp61162_450->sendMulticastMsg(datagram) : -1;
}

// The same rate limit as mayCommand, keyed by message text, so a socket that stays down does not
// flood the log once a second.
void udp_multicast_interface::logSendError(const QString& text)
{
    const qint64 now = Clock::nowMs();
    const auto last = m_lastSendErrorLogMs.constFind(text);
    if (last != m_lastSendErrorLogMs.constEnd() && now - *last < SendErrorLogIntervalMs && now >= *last)
        return;
    m_lastSendErrorLogMs.insert(text, now);
    Logger::instance()->append(text, LOG_ERROR);
}

// ---------------------------------------------------------------------------------------
// Sending

bool udp_multicast_interface::sendableInStandby(const NmeaMessage* message)
{
    if (const auto* icm = dynamic_cast<const MsgICM*>(message)) {
        return icm->commandID == SystemStandby || icm->commandID == StandbyNegotiation ||
               icm->commandID == StandbyNegotiationWakeUpAll;
    }
    if (const auto* idm = dynamic_cast<const MsgIDM*>(message))
        return idm->commandID == MsgAck;
    return false;
}

// notInStack true means the caller hands over a new sentence. It is then deleted or stacked. False
// is a re-send of a sentence the stack still owns, which is never deleted or stacked again here.
void udp_multicast_interface::slotSendSingleMsg(NmeaMessage* message, bool notInStack)
{
    if (!message)
        return;
    if (inStandby() && !sendableInStandby(message)) {
        if (notInStack)
            delete message;
        return;
    }
    const QString dest = message->getDestSFI();
    std::unique_ptr<UdpMulticastSingleMsg> line(
        dest.isEmpty() ? UdpMulticastCreator::createSingleMsg(message)
                       : UdpMulticastCreator::createSingleMsg(message, new UdpDestinationTag(dest)));
    // A sentence that could not be written is not stacked, so it is not re-sent later.
    if (send(line->getCompletMsgArray()) <= 0) {
        logSendError(QStringLiteral("Error sending msg on UDP\r\n"));
        if (notInStack)
            delete message;
        return;
    }
    if (!notInStack)
        return;
    const QString type = msgsSendingStack::getFullType(message);
    // Stacking clears the type's acknowledged flag. A sentence of the same full type already
    // waiting is replaced, so only the newest is re-sent.
    if (ackedStatus.isAckRequired(type)) {
        ackedStatus.resetMsgAcked(type);
        sendingStack.addSingleTostack(message);
    } else {
        delete message;
    }
}

// Same ownership rule as slotSendSingleMsg. Null entries are dropped first, so an all-null list is
// a no-op.
void udp_multicast_interface::slotSendListOfMsgs(QList<NmeaMessage*> messageList, bool notInStack)
{
    messageList.removeAll(nullptr);
    if (messageList.isEmpty())
        return;
    // No group is sent in standby, since only single standby sentences may go out then.
    if (inStandby()) {
        if (notInStack)
            qDeleteAll(messageList);
        return;
    }
    std::unique_ptr<UdpMulticastGroupMsg> group(UdpMulticastCreator::createGroupMessageNoDest(messageList));
    if (send(group->getCompletMsgArray()) <= 0) {
        logSendError(QStringLiteral("Error sending UDP multicast msg\r\n"));
        if (notInStack)
            qDeleteAll(messageList);
        return;
    }
    if (!notInStack)
        return;
    // The whole list is stacked when any member needs acknowledgement. Each such member's flag is
    // reset, and the group then waits for all members to be acknowledged (deleteAckedGroups).
    bool stacked = false;
    for (const NmeaMessage* message : messageList) {
        const QString type = msgsSendingStack::getFullType(message);
        if (ackedStatus.isAckRequired(type)) {
            ackedStatus.resetMsgAcked(type);
            stacked = true;
        }
    }
    if (stacked)
        sendingStack.addGroupTostack(messageList);
    else
        qDeleteAll(messageList);
}

void udp_multicast_interface::slotSendBinaryToUDP(QByteArray binaryData)
{
    // The block is split into as many datagrams as getDatagramCount() gives. A failed one is
    // logged and the rest are still sent, with no re-send.
    const BinaryImageBlock block(binaryData, UDP_61162_450::localSfi(), QStringLiteral("XXXXXX"),
                                 QStringLiteral("RaUdP"));
    for (quint32 n = 0; n < block.getDatagramCount(); ++n) {
        if (send(block.getDatagram(n)) <= 0)
            logSendError(QStringLiteral("Error sending UDP Binary multicast msg\r\n"));
    }
}

// ---------------------------------------------------------------------------------------
// Receiving

bool udp_multicast_interface::standbyLetsThrough(const NmeaMessage* message)
{
    // On reception "SLP" passes too, besides what the unit may send in standby.
    return sendableInStandby(message) || message->messageType() == QLatin1String("SLP");
}

void udp_multicast_interface::emitDiagnostics(const NmeaMessage* message)
{
    // A copy is made only for a receiver.
    if (!handover::isConnected(this, &udp_multicast_interface::sigSendDiagnosticsInfo))
        return;
    handover::handOverWith(this, &udp_multicast_interface::sigSendDiagnosticsInfo,
                           std::unique_ptr<NmeaMessage>(message->clone()), [this](NmeaMessage* copy) {
                               emit sigSendDiagnosticsInfo(QLatin1String(LanChannel),
                                                           QLatin1String(DirectionIn), copy);
                           });
}

void udp_multicast_interface::emitReceived(const NmeaMessage* message, const QString& sender)
{
    if (!handover::isConnected(this, &udp_multicast_interface::sigNmeaMsgReceived))
        return;
    std::unique_ptr<NmeaMessage> copy(message->clone());
    // The flag is judged on the sender at hand-over time; receivers see a copy, while the original
    // stays with the datagram.
    copy->setFromPairedDevice(ackedStatus.isDevicePaired(sender));
    handover::handOver(this, &udp_multicast_interface::sigNmeaMsgReceived, std::move(copy));
}

// Owns the datagram from here: the deleter frees it and its sentences on every return, so nothing
// below may keep a pointer to them.
void udp_multicast_interface::slotHandleUdpMulticast(UdpMulticastGroupMsg* group)
{
    if (!group)
        return;
    const std::unique_ptr<UdpMulticastGroupMsg, void (*)(UdpMulticastGroupMsg*)> owned(
        group, &UDP_61162_450::deleteGroupWithSentences);
    const QList<UdpMulticastSingleMsg*>& lines = group->getMsgsList();

    bool wakeUpCall = false;
    // In standby only a single-sentence datagram of the standby exchange or SLP gets through.
    if (inStandby()) {
        NmeaMessage* only = lines.size() == 1 ? lines.first()->getNmeaMessage() : nullptr;
        if (!only || !standbyLetsThrough(only))
            return;
        auto* icm = dynamic_cast<MsgICM*>(only);
        // The wake-up call is rewritten in place into a plain StandbyNegotiation, and pushing
        // every disconnect counter past DisconnectLimit ends all pairings. wakeUpCall then skips
        // mayCommand, since no sender can be paired any more.
        if (icm && icm->commandID == StandbyNegotiationWakeUpAll) {
            // Every unit is woken: the pairings of the sleeping network end here, and the
            // rest of the program sees an ordinary negotiation.
            ackedStatus.increaseDisconnectCounters(MsgsAckedStatus::DisconnectLimit + 1);
            wakeUpCall = true;
            icm->commandID = StandbyNegotiation;
            icm->m_message.clear();
        }
    }

    // An invalid datagram reaches diagnostics only: it is neither acknowledged nor delivered.
    if (!group->isValid()) {
        qCDebug(lcUdpInterface) << "INVALID UDP MSG";
        for (const UdpMulticastSingleMsg* line : lines) {
            if (line->getNmeaMessage())
                emitDiagnostics(line->getNmeaMessage());
        }
        return;
    }

    const UdpMulticastSingleMsg* first = lines.value(0);
    // Without a source tag the sender is unknown, and neither pairing nor acknowledgement can be
    // judged.
    if (!first || !first->getNmeaMessage() || !first->getUdpSourceTag())
        return;
    const QString sender = first->getSourceSfi();

    // Commands count only from a paired display; a datagram with one refused is refused
    // whole and answered with nothing.
    if (!wakeUpCall) {
        // Checked before anything is delivered, so one refused line rejects the lines before it as
        // well.
        for (const UdpMulticastSingleMsg* line : lines) {
            if (line->getNmeaMessage() && !mayCommand(sender, line->getNmeaMessage()))
                return;
        }
    }

    // A multi-line datagram gets one group acknowledgement, and only if any member's full type
    // needs one. Lines ICM25 and ALRS give "ICM25ALRS". Acknowledgements and connection requests
    // inside a group are not handled as such.
    if (lines.size() > 1) {
        QString groupType;
        bool ackRequired = false;
        for (const UdpMulticastSingleMsg* line : lines) {
            if (!line->getNmeaMessage())
                continue;
            emitDiagnostics(line->getNmeaMessage());
            const QString type = msgsSendingStack::getFullType(line->getNmeaMessage());
            groupType += type;
            ackRequired = ackRequired || ackedStatus.isAckRequired(type);
            emitReceived(line->getNmeaMessage(), sender);
        }
        if (ackRequired)
            slotSendSingleMsg(getAckMsg(groupType, true), true);
        return;
    }

    NmeaMessage* message = first->getNmeaMessage();
    emitDiagnostics(message);
    if (const auto* idm = dynamic_cast<const MsgIDM*>(message)) {
        const QStringList& p = idm->msgParameters;
        // Acknowledgements and connection requests are consumed here: not acknowledged, not handed
        // to receivers.
        if (idm->commandID == MsgAck) {
            handleAckMsg(idm, sender);
            return;
        }
        if (idm->commandID == ConnectionRequest) {
            handleConnectionRequest(sender, p.value(0), p.value(1), p.value(2));
            return;
        }
        // The heartbeat names its SFI and MAC in parameters 0 and 1. It resets that counter only
        // for a matching pair and is still delivered below.
        if (idm->commandID == ProprietaryHeartbeat && p.size() >= 2 && ackedStatus.isPaired(p.at(0), p.at(1)))
            ackedStatus.resetDisconnectCounter(p.at(0));
    }

    const QString type = msgsSendingStack::getFullType(message);
    // Acknowledged before the command is acted on, so a ForceDisconnect is answered while the
    // sender is still paired.
    if (ackedStatus.isAckRequired(type))
        slotSendSingleMsg(getAckMsg(type, false), true);

    if (const auto* icm = dynamic_cast<const MsgICM*>(message)) {
        // ForceDisconnect unpairs the sender and is not handed to receivers.
        if (icm->commandID == ForceDisconnect) {
            ackedStatus.removePairedDevice(sender);
            return;
        }
        if (icm->commandID == ConnectionConfirmed) {
            ackedStatus.resetDisconnectCounter(sender);
            // No MAC is known here, so the heartbeat signal carries an empty string.
            emit sigDisplayHeartBeatReceived(sender, QString());
        }
    }
    emitReceived(message, sender);
}

// ---------------------------------------------------------------------------------------
// Pairing and acknowledgement

void udp_multicast_interface::handleConnectionRequest(const QString& sender, const QString& request,
                                                      const QString& version, const QString& mac)
{
    // Any other parameter (a display's own "Confirm" or "Deny") is ignored without an answer.
    if (request != QLatin1String("Request"))
        return;
    bool confirmed = false;
    // Checks run in this order, and the first failure decides the log line. A known SFI arriving
    // from another MAC is refused, never re-paired.
    if (!isWellFormedSfi(sender) || !isWellFormedMac(mac))
        qCInfo(lcUdpInterface) << "refused a malformed identity" << sender << mac;
    else if (version != QLatin1String(ProtocolVersion))
        qCInfo(lcUdpInterface) << "refused" << sender << "speaking version" << version;
    else if (ackedStatus.isDevicePaired(sender) && !ackedStatus.isPaired(sender, mac))
        qCInfo(lcUdpInterface) << "refused" << sender << "from another MAC address" << mac;
    else if (!ackedStatus.addPairedDevice(sender, mac))
        qCWarning(lcUdpInterface) << "refused" << sender << "- already" << MsgsAckedStatus::MaxPairedDevices
                                  << "displays paired";
    else
        confirmed = true;
    const QString answer = confirmed ? QStringLiteral("Confirm") : QStringLiteral("Deny");
    // An answer always goes out, "Confirm" or "Deny", with the protocol version and the unit's MAC
    // address.
    slotSendSingleMsg(new MsgIDM(ConnectionRequest, {answer, QLatin1String(ProtocolVersion),
                                                     IP_handler::getInstance()->getMACaddress(-1)}),
                      true);
}

void udp_multicast_interface::handleAckMsg(const MsgIDM* message, const QString& sender)
{
    if (!message || message->msgParameters.size() < 2)
        return;
    const QString kind = message->msgParameters.at(0);
    const QString type = message->msgParameters.at(1);
    // A single acknowledgement is recorded per sender. The stacked sentence leaves only once
    // ackedStatus reports the type acknowledged.
    if (kind == QLatin1String("0")) {
        ackedStatus.ackMsg(type, sender);
        if (ackedStatus.getMessageAcked(type))
            sendingStack.removeSingle(type);
    } else {
        // The group is found by its concatenated type, and each member's full type is acknowledged
        // for that sender. An unknown concatenation changes nothing.
        const int index = sendingStack.indexOfGroup(type);
        if (index >= 0)
            ackedStatus.ackMsgList(
                msgsSendingStack::getListFullTypes(sendingStack.getGroupMsgList().at(index)), sender);
    }
    // Run after either kind, since a single acknowledgement can also complete a stacked group.
    deleteAckedGroups();
}

void udp_multicast_interface::deleteAckedGroups()
{
    // A group is deleted only when every member's full type reads acknowledged; an empty group
    // would be deleted at once.
    sendingStack.removeGroupsIf([this](const QList<NmeaMessage*>& group) {
        for (const NmeaMessage* message : group) {
            if (!ackedStatus.getMessageAcked(msgsSendingStack::getFullType(message)))
                return false;
        }
        return true;
    });
}

void udp_multicast_interface::disconnectFromPaired()
{
    // Pushing every counter past DisconnectLimit in one step ends the pairings at once, as the
    // wake-up call does.
    ackedStatus.increaseDisconnectCounters(MsgsAckedStatus::DisconnectLimit + 1);
    connected = false;
}

void udp_multicast_interface::disconnectFromPairedWrongVersion()
{
    disconnectFromPaired();
    emit incompatibleVersionsAlarm();
}

// ---------------------------------------------------------------------------------------
// Once a second

void udp_multicast_interface::sendingTimerTimeout()
{
    // The first tick only starts the measurement; each later tick logs the time since the one
    // before.
    if (lcUdpTiming().isDebugEnabled()) {
        if (m_tickSpacing.isValid())
            qCDebug(lcUdpTiming).noquote()
                << QStringLiteral("tick spacing %1 ms").arg(m_tickSpacing.restart());
        else
            m_tickSpacing.start();
    }
    if (!inStandby()) {
        // Looked up under the sentence type, not the full type: commands ("ICM", "IDM")
        // leave the stack through acknowledgement or expiry, status sentences are repeated.
        const QList<NmeaMessage*> singles = sendingStack.getSingleMsgList();
        for (NmeaMessage* message : singles) {
            if (!ackedStatus.getMessageAcked(message->messageType()))
                slotSendSingleMsg(message, false);
        }
        // A group is re-sent whole, once per tick: the break stops at its first unacknowledged
        // member.
        const QList<QList<NmeaMessage*>> groups = sendingStack.getGroupMsgList();
        for (const QList<NmeaMessage*>& group : groups) {
            for (const NmeaMessage* message : group) {
                if (!ackedStatus.getMessageAcked(message->messageType())) {
                    slotSendListOfMsgs(group, false);
                    break;
                }
            }
        }
        // Outside standby every paired display's counter grows by one a tick; heartbeats and
        // ConnectionConfirmed reset it. Standby freezes the counters.
        ackedStatus.increaseDisconnectCounters(1);
    }
    // Expiry is checked in standby too, so waiting sentences can still leave the stack.
    checkExpiryTime();
}

void udp_multicast_interface::checkExpiryTime()
{
    const QStringList types = ackedStatus.getAckRequiredTypes();
    for (int number = 0; number < types.size(); ++number) {
        // Only types still unacknowledged and past their expiry are handled. Expired types are
        // skipped while acknowledged, and unexpired ones stay untouched.
        if (ackedStatus.getMessageAcked(types.at(number)) || !ackedStatus.isExpired(number))
            continue;
        // Expiry is treated as a single acknowledgement from each paired display, so the entry
        // leaves through handleAckMsg. With no display paired the loop never runs and the entry
        // stays.
        for (const QString& device : ackedStatus.getPairedDevices()) {
            const std::unique_ptr<MsgIDM> ack(getAckMsg(types.at(number), false));
            handleAckMsg(ack.get(), device);
        }
    }
}
