// A VP_K200 display unit as the main unit sees it on the network: it pairs, sends heartbeats
// once paired, acknowledges what needs acknowledging and sends whatever its commands say,
// every line addressed to the unit. Sockets stay outside: datagrams come in through
// slotDatagramReceived and go out through the sender function.
#pragma once

#include "ackrules.h"
#include "displaycommand.h"
#include "displaytrace.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class NmeaMessage;

// Lives in the main thread.
class DisplayEmulator : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        QString ownSfi = QStringLiteral("II0102");
        QString mac = QStringLiteral("02:00:00:00:00:01");
        QString unitSfi = QStringLiteral("VD0101");
        bool autoAck = true;
        int ackDelaySeconds = 0;   // acknowledge that much later (0: at once)
        int heartbeatSeconds = 30; // 0: none
    };

    struct Result
    {
        bool ok = true;
        QString message; // the reason of a failure, or what status and help print
    };

    enum class Pairing
    {
        NotPaired,
        Requested,
        Paired,
        Denied,
    };

    // The protocol version a display announces in its connection request.
    static const QString PROTOCOL_VERSION;
    // Received lines kept for `expect`; older ones are forgotten.
    static constexpr qsizetype RECEIVED_KEPT = 4096;

    // Makes the process speak with the display's identity: the datagram builder stamps
    // every line with the process's local identifier.
    explicit DisplayEmulator(const Settings& settings, QObject* parent = nullptr);

    // Writes one datagram; the byte count, or -1 with the reason. Without a sender the
    // emulator runs offline: what it sends is traced and emitted only.
    using Sender = std::function<qint64(const QByteArray& datagram, QString* error)>;
    void setSender(Sender sender) { m_sender = std::move(sender); }

    static bool isValidSfi(const QString& sfi);
    // Six pairs of hexadecimal digits separated by ":"; upper-cased into `normalized`.
    static bool isValidMac(const QString& mac, QString* normalized);

    // Carries out everything but the script's own steps (wait, expect, quit).
    Result execute(const DisplayCommand& command);

    const Settings& settings() const { return m_settings; }
    Pairing pairing() const { return m_pairing; }
    QString statusText() const;

    // Received lines as `expect` sees them ("<tags> <sentence>"), numbered from 0 since the
    // start; only the last RECEIVED_KEPT are kept.
    qint64 receivedCount() const { return m_receivedBase + m_received.size(); }
    qint64 firstKept() const { return m_receivedBase; }
    QString receivedLine(qint64 index) const;

public slots:
    void slotDatagramReceived(const QByteArray& datagram);
    // Called once a second: sends the heartbeat when it is due.
    void slotTick();

signals:
    void sigEntry(const DisplayTrace::Entry& entry);
    void sigMessage(const QString& text);
    // Every datagram handed to the sender, as written.
    void sigDatagramSent(const QByteArray& datagram);
    void sigLineReceived(const QString& matchText);
    void sigPairingChanged(DisplayEmulator::Pairing pairing);

private:
    // Both take the sentences: one datagram of one line, or of grouped lines.
    Result sendSentence(NmeaMessage* sentence, const QString& destination, const QString& note);
    Result sendGroup(const QList<NmeaMessage*>& sentences, const QString& destination, const QString& note);
    Result sendDatagram(const QByteArray& datagram, const QString& note);
    void handleTextDatagram(const QByteArray& body);
    void traceReceived(const QList<QByteArray>& lines, const QByteArray& rest, const QStringList& notes);
    static QString noteFor(const NmeaMessage* sentence);
    void remember(const QString& matchText);
    void setPairing(Pairing pairing);

    struct PendingAck
    {
        qint64 dueMs;
        AckRules::Ack ack;
        QString destination;
    };
    // Late acknowledgements waiting for their tick; bounded so a flood cannot grow it.
    static constexpr qsizetype MAX_PENDING_ACKS = 256;
    void sendDueAcks();

    Settings m_settings;
    QList<PendingAck> m_pendingAcks;
    Sender m_sender;
    Pairing m_pairing = Pairing::NotPaired;
    qint64 m_lastHeartbeatMs = 0;
    QStringList m_received;
    qint64 m_receivedBase = 0;
    qint64 m_datagramsIn = 0;
    qint64 m_datagramsOut = 0;
    qint64 m_invalidIn = 0;
    qint64 m_acksSent = 0;
    qint64 m_sendFailures = 0;
};
