/*
 * Runs an emulated display on the network. It turns parsed commands into framed sentences or raw
 * datagrams, sends them through an optional sender function, and reports each outgoing and
 * incoming line as a trace entry. Received text datagrams are parsed, traced and kept in a bounded
 * list for expect-style matching. The first line's addressing decides whether the pairing answer
 * is acted on and whether an acknowledgement is sent now, queued for later, or skipped. slotTick
 * must be called regularly: it sends due late acknowledgements and heartbeats. Counters and the
 * pairing state feed statusText.
 */
#include "displayemulator.h"

#include "ackrules.h"
#include "clock.h"
#include "msgcommands.h"
#include "msgicm.h"
#include "msgidm.h"
#include "msgunknown.h"
#include "nmeaparser.h"
#include "udpdestinationtag.h"
#include "udpmulticastcreator.h"
#include "udpmulticastgroupmsg.h"
#include "udpmulticastparser.h"
#include "udpmulticastsinglemsg.h"
#include "verbatimsentence.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <memory>

Q_LOGGING_CATEGORY(lcDisplayEmulator, "displayemulator.displayemulator", QtInfoMsg)

namespace {
// The IDM command of a display's heartbeat.

QString statusName(UdpMsgStatus status)
{
    switch (status) {
    case UDP_MSG_OK:
        return QStringLiteral("UDP_MSG_OK");
    case UDP_MISS_SOURCE:
        return QStringLiteral("UDP_MISS_SOURCE");
    case UDP_ERR_SRC_FORMAT:
        return QStringLiteral("UDP_ERR_SRC_FORMAT");
    case UDP_ERR_DEST_FORMAT:
        return QStringLiteral("UDP_ERR_DEST_FORMAT");
    case UDP_ERR_GROUP_FORMAT:
        return QStringLiteral("UDP_ERR_GROUP_FORMAT");
    case UDP_ERR_MISS_COUNTER:
        return QStringLiteral("UDP_ERR_MISS_COUNTER");
    case UDP_ERR_COUNT_FORMAT:
        return QStringLiteral("UDP_ERR_COUNT_FORMAT");
    case UDP_ERR_TAG_FORMAT:
        return QStringLiteral("UDP_ERR_TAG_FORMAT");
    case UDP_ERR_TAG_CRC:
        return QStringLiteral("UDP_ERR_TAG_CRC");
    }
    // Reached only for a value outside the listed statuses; its number is shown instead.
    return QStringLiteral("status %1").arg(int(status));
}

// A received group owns its sentences until it is dropped.
struct GroupDeleter
{
    void operator()(UdpMulticastGroupMsg* group) const
    {
        // Sentences are freed first and the group afterwards.
        group->deleteNmeaMessages();
        delete group;
    }
};
using GroupPtr = std::unique_ptr<UdpMulticastGroupMsg, GroupDeleter>;

const QByteArray& textHeader()
{
    return UdpMulticastCreator::getMulticastPrefixHeader();
}

void joinNote(QString& note, const QString& more)
{
    // Empty text adds nothing. Otherwise parts are joined with "; ": "a" then "b" gives "a; b".
    if (more.isEmpty())
        return;
    if (!note.isEmpty())
        note += QStringLiteral("; ");
    note += more;
}
} // namespace

const QString DisplayEmulator::PROTOCOL_VERSION = QStringLiteral("1.0.14.5");

DisplayEmulator::DisplayEmulator(const Settings& settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
    // Registration lets Entry values travel through queued signal connections.
    qRegisterMetaType<DisplayTrace::Entry>();
    // Every line the emulator builds carries its own identifier as source.
    UdpMulticastCreator::setSourceSFI(m_settings.ownSfi);
    // The parser reports through a reporter that must belong to this thread.
    UdpMulticastParser::getErrorCounter();
}

bool DisplayEmulator::isValidSfi(const QString& sfi)
{
    // Two capitals or digits followed by four digits, for example "AB1234".
    static const QRegularExpression form(QStringLiteral("^[A-Z0-9]{2}[0-9]{4}$"));
    return form.match(sfi).hasMatch();
}

bool DisplayEmulator::isValidMac(const QString& mac, QString* normalized)
{
    static const QRegularExpression form(QStringLiteral("^[0-9A-Fa-f]{2}(:[0-9A-Fa-f]{2}){5}$"));
    if (!form.match(mac).hasMatch())
        return false;
    // Upper-case is the form kept: "0a:..." becomes "0A:...".
    if (normalized != nullptr)
        *normalized = mac.toUpper();
    return true;
}

DisplayEmulator::Result DisplayEmulator::execute(const DisplayCommand& command)
{
    using Kind = DisplayCommand::Kind;
    // A refused command returns its parse error without touching any state.
    if (!command.ok())
        return Result{false, command.error};
    switch (command.kind) {
    case Kind::Nothing:
        return Result{};
    case Kind::Pair: {
        // The state becomes Requested before sending, so handleTextDatagram recognises the unit's
        // answer.
        setPairing(Pairing::Requested);
        return sendSentence(
            new MsgIDM(ConnectionRequest, {QStringLiteral("Request"), PROTOCOL_VERSION, m_settings.mac}),
            m_settings.unitSfi, QStringLiteral("connection request"));
    }
    case Kind::Send:
    case Kind::Group: {
        QList<NmeaMessage*> sentences;
        QString note;
        for (const QString& body : command.sentences) {
            sentences.append(new VerbatimSentence(body));
            // Worth knowing when the unit will refuse what it is sent.
            std::unique_ptr<NmeaMessage> parsed(NmeaParser::parse(VerbatimSentence::withChecksum(body)));
            if (parsed->errorType() != NO_ERROR)
                joinNote(note, QStringLiteral("the unit's parser refuses %1: %2")
                                   .arg(body.left(12), nmeaErrorText(parsed->errorType())));
            else if (dynamic_cast<MsgUnknown*>(parsed.get()) != nullptr)
                joinNote(note, QStringLiteral("%1 is a type the unit does not know").arg(body.left(12)));
        }
        if (command.kind == Kind::Group)
            return sendGroup(sentences, m_settings.unitSfi, note);
        // A send command holds exactly one sentence. sendSentence takes ownership of it.
        return sendSentence(sentences.first(), m_settings.unitSfi, note);
    }
    case Kind::Icm:
        return sendSentence(new MsgICM(command.commandId, command.numbers), m_settings.unitSfi, QString());
    case Kind::Idm:
        return sendSentence(new MsgIDM(command.commandId, command.texts), m_settings.unitSfi, QString());
    case Kind::Raw:
        return sendDatagram(command.bytes, QStringLiteral("raw"));
    case Kind::Ack:
        m_settings.autoAck = command.on;
        // "ack on" brings seconds 0 and acknowledges at once; "off" also clears any delay.
        m_settings.ackDelaySeconds = command.on ? command.seconds : 0;
        return Result{};
    case Kind::Heartbeat:
        m_settings.heartbeatSeconds = command.seconds;
        // The new period counts from now.
        m_lastHeartbeatMs = Clock::nowMs();
        return Result{};
    case Kind::Status:
        return Result{true, statusText()};
    case Kind::Help:
        return Result{true, DisplayCommand::helpText()};
    case Kind::Wait:
    case Kind::Expect:
    case Kind::Quit:
        break;
    }
    // Wait, expect and quit reach this point and are handed back as not handled here.
    return Result{false, QStringLiteral("wait, expect and quit belong to the script runner")};
}

QString DisplayEmulator::statusText() const
{
    // Indexed by the Pairing value as an int, so these names must keep that enum's order.
    static const char* const PAIRING[] = {"not paired", "pairing requested", "paired", "pairing denied"};
    return QStringLiteral("display %1 (MAC %2), unit %3: %4; acknowledgements %5; heartbeat %6; "
                          "datagrams in %7 (invalid %8), out %9 (failed %10); acknowledgements sent %11")
        .arg(m_settings.ownSfi, m_settings.mac, m_settings.unitSfi,
             QLatin1String(PAIRING[static_cast<int>(m_pairing)]),
             m_settings.autoAck ? QStringLiteral("on") : QStringLiteral("off"),
             m_settings.heartbeatSeconds > 0 ? QStringLiteral("every %1 s").arg(m_settings.heartbeatSeconds)
                                             : QStringLiteral("off"))
        .arg(m_datagramsIn)
        .arg(m_invalidIn)
        .arg(m_datagramsOut)
        .arg(m_sendFailures)
        .arg(m_acksSent);
}

QString DisplayEmulator::receivedLine(qint64 index) const
{
    // Indexes count every line ever remembered. m_receivedBase is the index of the oldest kept
    // line, so a dropped or not-yet-received index gives an empty string.
    if (index < m_receivedBase || index >= receivedCount())
        return QString();
    return m_received.at(index - m_receivedBase);
}

DisplayEmulator::Result DisplayEmulator::sendSentence(NmeaMessage* sentence, const QString& destination,
                                                      const QString& note)
{
    // owned frees the sentence when this returns, after framing has read it.
    const std::unique_ptr<NmeaMessage> owned(sentence);
    const std::unique_ptr<UdpMulticastSingleMsg> line(
        UdpMulticastCreator::createSingleMsg(sentence, new UdpDestinationTag(destination)));
    return sendDatagram(line->getCompletMsgArray(), note);
}

DisplayEmulator::Result DisplayEmulator::sendGroup(const QList<NmeaMessage*>& sentences,
                                                   const QString& destination, const QString& note)
{
    const std::unique_ptr<UdpMulticastGroupMsg> group(
        UdpMulticastCreator::createGroupMessage(sentences, new UdpDestinationTag(destination)));
    // The bytes are taken before the sentences are deleted; qDeleteAll then frees the caller's
    // sentences.
    const QByteArray datagram = group->getCompletMsgArray();
    qDeleteAll(sentences);
    return sendDatagram(datagram, note);
}

DisplayEmulator::Result DisplayEmulator::sendDatagram(const QByteArray& datagram, const QString& note)
{
    const qint64 now = Clock::nowMs();
    QList<DisplayTrace::Entry> entries;
    if (datagram.startsWith(textHeader())) {
        QByteArray rest;
        // Each complete line after the header gets its own entry. A tail without CR LF gets one
        // more, marked as such.
        for (const QByteArray& line : DisplayTrace::splitLines(datagram.mid(textHeader().size()), &rest))
            entries.append(DisplayTrace::describe(line));
        if (!rest.isEmpty()) {
            DisplayTrace::Entry e = DisplayTrace::describe(rest);
            e.note = QStringLiteral("not ended by CR LF");
            entries.append(e);
        }
    } else {
        DisplayTrace::Entry e;
        e.tags = QStringLiteral("-");
        e.sentence = DisplayTrace::render(datagram);
        e.note = QStringLiteral("no text header");
        entries.append(e);
    }
    // A header with nothing after it still leaves one trace entry.
    if (entries.isEmpty()) {
        DisplayTrace::Entry e;
        e.tags = QStringLiteral("-");
        e.sentence = QStringLiteral("-");
        e.note = QStringLiteral("header only");
        entries.append(e);
    }
    // The caller's note follows the entry's own note on the first entry only.
    QString note0 = entries.first().note;
    joinNote(note0, note);
    entries.first().note = note0;

    QString error;
    // With no sender installed, the full size counts as written, so the datagram is counted as
    // sent.
    qint64 written = datagram.size();
    if (m_sender)
        written = m_sender(datagram, &error);
    // A short write counts as a failure even when the sender gave no error text.
    if (written != datagram.size()) {
        ++m_sendFailures;
        if (error.isEmpty())
            error = QStringLiteral("%1 of %2 bytes written").arg(written).arg(datagram.size());
        joinNote(entries.first().note, QStringLiteral("NOT SENT: ") + error);
    } else {
        ++m_datagramsOut;
    }
    // Entries are traced whether or not sending worked; a failure shows up in the first entry's
    // note.
    for (DisplayTrace::Entry& e : entries) {
        e.ms = now;
        e.sent = true;
        emit sigEntry(e);
    }
    if (written != datagram.size())
        return Result{false, QStringLiteral("sending failed: ") + error};
    // Only a datagram written in full is announced as sent.
    emit sigDatagramSent(datagram);
    return Result{};
}

void DisplayEmulator::sendDueAcks()
{
    const qint64 now = Clock::nowMs();
    // Stops at the first entry not yet due, so the queue is served in the order entries were
    // added.
    while (!m_pendingAcks.isEmpty() && m_pendingAcks.first().dueMs <= now) {
        const PendingAck due = m_pendingAcks.takeFirst();
        if (sendSentence(AckRules::ackSentence(due.ack), due.destination,
                         QStringLiteral("late acknowledgement"))
                .ok)
            ++m_acksSent;
    }
}

void DisplayEmulator::slotTick()
{
    // Late acknowledgements go out on every tick, paired or not.
    sendDueAcks();
    if (m_pairing != Pairing::Paired || m_settings.heartbeatSeconds <= 0)
        return;
    const qint64 now = Clock::nowMs();
    // Example: with a 10 s period and the last heartbeat at 1000 ms, a tick at 10999 waits and a
    // tick at 11000 sends.
    if (now - m_lastHeartbeatMs < qint64(m_settings.heartbeatSeconds) * 1000)
        return;
    m_lastHeartbeatMs = now;
    sendSentence(new MsgIDM(ProprietaryHeartbeat, {m_settings.ownSfi, m_settings.mac}), m_settings.unitSfi,
                 QStringLiteral("heartbeat"));
}

void DisplayEmulator::slotDatagramReceived(const QByteArray& datagram)
{
    // Every datagram is counted, valid or not.
    ++m_datagramsIn;
    if (datagram.startsWith(textHeader())) {
        handleTextDatagram(datagram.mid(textHeader().size()));
        return;
    }
    ++m_invalidIn;
    DisplayTrace::Entry e;
    e.ms = Clock::nowMs();
    e.tags = QStringLiteral("-");
    // A binary image can be large: its start is enough to recognise it.
    constexpr qsizetype SHOWN = 40;
    // Only the first 40 bytes are shown, followed by "..." when more were cut off.
    e.sentence = DisplayTrace::render(datagram.left(SHOWN)) +
                 (datagram.size() > SHOWN ? QStringLiteral("...") : QString());
    e.note = QStringLiteral("%1, %2 bytes")
                 .arg(datagram.startsWith("RaUdP") ? QStringLiteral("binary datagram")
                                                   : QStringLiteral("no text header"))
                 .arg(datagram.size());
    emit sigEntry(e);
    remember(DisplayTrace::matchText(e));
}

void DisplayEmulator::handleTextDatagram(const QByteArray& body)
{
    // The whole body is parsed as a group, while the raw lines are split again so the trace shows
    // the bytes beside the parse result.
    GroupPtr group(UdpMulticastParser::parseUdpAsciMsg(QString::fromLatin1(body)));
    QByteArray rest;
    const QList<QByteArray> lines = DisplayTrace::splitLines(body, &rest);
    const QList<UdpMulticastSingleMsg*>& parsed = group->getMsgsList();

    const UdpMulticastSingleMsg* first = parsed.isEmpty() ? nullptr : parsed.first();
    const QString source = first != nullptr ? first->getSourceSfi() : QString();
    const QString destination = first != nullptr ? first->getDestinationSfi() : QString();
    // Only the first parsed line's tags decide whether the datagram is for this display.
    const bool forUs = first != nullptr &&
                       AckRules::isForDisplay(source, destination, m_settings.ownSfi, m_settings.unitSfi);
    // An empty body or a datagram the parser marks invalid counts as invalid once.
    if (!group->isValid() || lines.isEmpty())
        ++m_invalidIn;

    QStringList notes;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        QString note;
        // Parsed lines are matched to raw lines by position; a line the parser did not return is
        // noted as not parsed.
        const UdpMulticastSingleMsg* line = k < parsed.size() ? parsed[k] : nullptr;
        if (line == nullptr)
            note = QStringLiteral("not parsed");
        else if (line->getMsgStatus() != UDP_MSG_OK)
            note = QStringLiteral("bad tags: ") + statusName(line->getMsgStatus());
        else if (line->getNmeaMessage() == nullptr || line->getNmeaMessage()->errorType() != NO_ERROR)
            note = QStringLiteral("sentence refused: ") +
                   (line->getNmeaMessage() != nullptr ? nmeaErrorText(line->getNmeaMessage()->errorType())
                                                      : QStringLiteral("none"));
        else
            note = noteFor(line->getNmeaMessage());
        notes.append(note);
    }
    if (!notes.isEmpty()) {
        QString& n = notes.first();
        // "not for this display" is added only when the first line's tags parsed well, so bad tags
        // are not also reported as misaddressed.
        if (first != nullptr && first->getMsgStatus() == UDP_MSG_OK && !forUs)
            joinNote(n, QStringLiteral("not for this display"));
        if (!group->isValid())
            joinNote(n, QStringLiteral("invalid datagram"));
    }
    traceReceived(lines, rest, notes);

    // Nothing is acted on unless the datagram is valid and for this display.
    if (!group->isValid() || !forUs)
        return;
    QList<const NmeaMessage*> sentences;
    for (NmeaMessage* s : group->getNmeaMessages())
        sentences.append(s);

    // The answer to this display's own connection request.
    if (sentences.size() == 1 && m_pairing == Pairing::Requested && source == m_settings.unitSfi) {
        const auto* idm = dynamic_cast<const MsgIDM*>(sentences.first());
        if (idm != nullptr && idm->commandID == ConnectionRequest) {
            const QString answer = idm->msgParameters.value(0);
            if (answer == QLatin1String("Confirm")) {
                setPairing(Pairing::Paired);
                // The heartbeat period counts from the moment of pairing.
                m_lastHeartbeatMs = Clock::nowMs();
                emit sigMessage(QStringLiteral("paired with %1").arg(source));
            } else if (answer == QLatin1String("Deny")) {
                setPairing(Pairing::Denied);
                emit sigMessage(QStringLiteral("pairing denied by %1").arg(source));
            }
        }
    }

    const AckRules::Ack ack = AckRules::ackFor(sentences);
    if (!ack.needed)
        return;
    if (!m_settings.autoAck) {
        emit sigMessage(QStringLiteral("%1 not acknowledged (ack off)").arg(ack.fullType));
        return;
    }
    if (m_settings.ackDelaySeconds > 0) {
        // Past MAX_PENDING_ACKS waiting entries, a new acknowledgement is dropped and reported.
        if (m_pendingAcks.size() >= MAX_PENDING_ACKS) {
            emit sigMessage(QStringLiteral("%1 not acknowledged (too many waiting)").arg(ack.fullType));
            return;
        }
        // Example: a 3 s delay at 10000 ms gives 13000 ms; the first tick at or after that sends
        // it.
        m_pendingAcks.append({Clock::nowMs() + qint64(m_settings.ackDelaySeconds) * 1000, ack, source});
        emit sigMessage(QStringLiteral("%1 to be acknowledged in %2 s")
                            .arg(ack.fullType)
                            .arg(m_settings.ackDelaySeconds));
        return;
    }
    // To whoever sent it: the unit, in every case but a test's.
    if (sendSentence(AckRules::ackSentence(ack), source, QStringLiteral("acknowledgement")).ok)
        ++m_acksSent;
}

void DisplayEmulator::traceReceived(const QList<QByteArray>& lines, const QByteArray& rest,
                                    const QStringList& notes)
{
    const qint64 now = Clock::nowMs();
    for (qsizetype k = 0; k < lines.size(); ++k) {
        DisplayTrace::Entry e = DisplayTrace::describe(lines[k]);
        e.ms = now;
        e.note = notes.value(k);
        emit sigEntry(e);
        remember(DisplayTrace::matchText(e));
    }
    // A datagram without any complete line still gets one entry, so nothing received goes
    // untraced.
    if (!rest.isEmpty() || lines.isEmpty()) {
        DisplayTrace::Entry e = DisplayTrace::describe(rest);
        e.ms = now;
        e.note = lines.isEmpty() ? QStringLiteral("no complete line")
                                 : QStringLiteral("left over after the last line");
        emit sigEntry(e);
        remember(DisplayTrace::matchText(e));
    }
}

QString DisplayEmulator::noteFor(const NmeaMessage* sentence)
{
    const auto* idm = dynamic_cast<const MsgIDM*>(sentence);
    // Parameter 0 tells single from group: ("1", "ICM5ALRS") gives "acknowledges ICM5ALRS
    // (group)".
    if (idm != nullptr && idm->commandID == MsgAck)
        return QStringLiteral("acknowledges %1%2")
            .arg(idm->msgParameters.value(1),
                 idm->msgParameters.value(0) == QLatin1String("0") ? QString() : QStringLiteral(" (group)"));
    if (idm != nullptr && idm->commandID == ConnectionRequest)
        return QStringLiteral("connection %1").arg(idm->msgParameters.value(0));
    return QString();
}

void DisplayEmulator::remember(const QString& matchText)
{
    m_received.append(matchText);
    // At most RECEIVED_KEPT lines are kept. Dropping the oldest raises m_receivedBase so that
    // receivedLine indexes stay stable.
    if (m_received.size() > RECEIVED_KEPT) {
        m_received.removeFirst();
        ++m_receivedBase;
    }
    // The signal comes after the line is stored, so a handler can already read it through
    // receivedLine.
    emit sigLineReceived(matchText);
}

void DisplayEmulator::setPairing(Pairing pairing)
{
    // Setting the same state again emits nothing.
    if (m_pairing == pairing)
        return;
    m_pairing = pairing;
    emit sigPairingChanged(pairing);
}
