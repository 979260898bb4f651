// The program's door to the IEC 61162-450 network: sends sentences and sentence groups,
// keeps those that need an acknowledgement until every paired display has acknowledged
// them, pairs displays, acknowledges what it receives and hands received sentences on.
#pragma once

#include "msgsackedstatus.h"
#include "msgssendingstack.h"
#include "nmeamessage.h"
#include "udpmulticastgroupmsg.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class MsgIDM;
class UDP_61162_450;
class UnitTimer;

// Lives in the main thread, with the socket singleton whose datagrams it receives.
class udp_multicast_interface : public QObject
{
    Q_OBJECT
public:
    // Displays speaking another protocol version are refused.
    static constexpr const char* ProtocolVersion = "1.0.14.5";
    static constexpr int SendingPeriodMs = 1000;
    // A network that is down fails every write; one log line a minute says so.
    static constexpr qint64 SendErrorLogIntervalMs = 60000;
    // A command refused from a source that is not paired is logged at most this often per
    // source; the sources remembered for it are bounded.
    static constexpr qint64 UnpairedLogIntervalMs = 60000;
    static constexpr int MaxUnpairedLogSources = 256;

    // Whether a sentence is acted on when its sender is not paired: pairing itself,
    // acknowledgements, heartbeats, requests that change nothing and the wake-up call to every
    // unit in standby do; every other configuration, calibration or display command (and
    // dimming or sleep to be passed on to the displays) waits for a pairing. Sentences that
    // are no commands (navigation data, alert handling) always pass. In standby the standby
    // exchange (ICM 9, 98, 99) passes from anyone.
    static bool passesUnpaired(const NmeaMessage* message);
    // What a connection request must carry: an SFI of two upper-case letters and four digits,
    // a MAC address of six hexadecimal pairs joined by ":".
    static bool isWellFormedSfi(const QString& sfi);
    static bool isWellFormedMac(const QString& mac);

    explicit udp_multicast_interface(QObject* parent = nullptr);
    ~udp_multicast_interface() override;

    bool init();
    bool updateUdpGroup();

    bool isDisplayConnected(const QString& sfi, const QString& mac) const;
    // The acknowledgement of a sentence ("0") or group ("1") of that full type; the caller
    // owns it.
    static MsgIDM* getAckMsg(const QString& type, bool group);

    // Acts on an acknowledgement received from the sender (or assumed of it on expiry).
    void handleAckMsg(const MsgIDM* message, const QString& sender);
    void handleConnectionRequest(const QString& sender, const QString& request, const QString& version,
                                 const QString& mac);

    const MsgsAckedStatus& getAckedStatus() const { return ackedStatus; }
    const msgsSendingStack& getSendingStack() const { return sendingStack; }
    // The unit's own SFI, as the program's link tells it (UDP_61162_450::setUnitLink).
    QString getLocalSfi() const;

public slots:
    // Both send slots take the sentences: sent and deleted, or kept for re-sending. With
    // notInStack false they are the stack's own and stay with it.
    void slotSendSingleMsg(NmeaMessage* message, bool notInStack);
    void slotSendListOfMsgs(QList<NmeaMessage*> messageList, bool notInStack);
    // Takes the datagram and its sentences.
    void slotHandleUdpMulticast(UdpMulticastGroupMsg* group);
    void slotSendBinaryToUDP(QByteArray binaryData);
    void disconnectFromPaired();
    void disconnectFromPairedWrongVersion();
    // Once a second: re-sends what is not acknowledged, counts the displays' silence and
    // lets old acknowledgements expire.
    void sendingTimerTimeout();

signals:
    // Each carries a copy that the receiver owns; no copy is made while nothing listens.
    void sigNmeaMsgReceived(NmeaMessage* message);
    void sigSendDiagnosticsInfo(QString channel, QString direction, NmeaMessage* message);
    void incompatibleVersionsAlarm();
    void sigDisplayHeartBeatReceived(QString display_sfi, QString display_mac);

private:
    void registerAckRequiredTypes();
    void checkExpiryTime();
    // In standby only the standby exchange and acknowledgements are sent; received, also
    // the displays' sleep command.
    static bool sendableInStandby(const NmeaMessage* message);
    static bool standbyLetsThrough(const NmeaMessage* message);
    void emitDiagnostics(const NmeaMessage* message);
    void emitReceived(const NmeaMessage* message, const QString& sender);
    void deleteAckedGroups();
    void logSendError(const QString& text);
    // False (logged at most once a minute per source) when the sender may not command the unit.
    bool mayCommand(const QString& sender, const NmeaMessage* message);
    qint64 send(const QByteArray& datagram);

    QPointer<UDP_61162_450> udp61162_450;
    UnitTimer* sendingTimer = nullptr;
    bool connected = false;
    MsgsAckedStatus ackedStatus;
    msgsSendingStack sendingStack;
    QHash<QString, qint64> m_lastSendErrorLogMs;
    QHash<QString, qint64> m_lastUnpairedLogMs;
    QElapsedTimer m_tickSpacing;
};
