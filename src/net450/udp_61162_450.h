// The IEC 61162-450 multicast socket: joins the transmission group handed in by the
// program, sends datagrams to it, and reads what arrives, keeping only what is addressed to
// the unit; text datagrams go to the delivery facade, binary ones to the block parser.
#pragma once

#include "multicastgroups.h"
#include "net450link.h"
#include "udpmulticastconfig.h"
#include "udpmulticastgroupmsg.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QUdpSocket;
class UnitTimer;

// Lives in the main thread; its socket notifications and batches run in that event loop.
class UDP_61162_450 : public QObject
{
    Q_OBJECT
public:
    // Transmission groups; the position is the group's index.
    static const QStringList& multicastGroupName;
    static constexpr int DefaultGroupIndex = MulticastGroups::DefaultIndex; // "NAVD"
    static constexpr quint16 FirstGroupPort = MulticastGroups::FirstPort;
    // The identifier of a device that has not been configured yet; its unaddressed
    // datagrams are taken.
    static constexpr const char* UnconfiguredSfi = "TV1111";
    // Datagrams read per notification; the rest wait for the next turn of the event loop so
    // that a flood does not starve the unit's timers.
    static constexpr int MaxDatagramsPerBatch = 64;
    // A group that cannot be joined yet (interface still down, no multicast route) is tried
    // again this often until it succeeds.
    static constexpr int JoinRetryMs = 5000;
    // The largest UDP payload over IPv4.
    static constexpr int MaxDatagramSize = 65507;
    // How often the socket checks that nothing waits unread (a read notification lost by
    // the socket layer would otherwise leave the unit deaf for good) and lets stale binary
    // blocks go.
    static constexpr int ReadCheckMs = 1000;
    // Datagrams queued before the first notification that are thrown away at most; anything
    // beyond counts as new.
    static constexpr int MaxDiscardedAtStart = 4096;

    static UDP_61162_450* getInstance();
    // Drops the process-wide instance (and its socket); the next getInstance() builds a new one.
    static void resetInstance();

    // What the socket and its users learn of the unit (group, identifier, standby); also
    // gives the identifier to the datagram builder. Process-wide, like the options below.
    static void setUnitLink(const Net450Link& link);
    static QString localSfi();
    static QString groupName();
    static bool inStandby();
    // Tests stand for a network that is not up yet: while the gate says false, joining fails.
    static void setJoinGate(std::function<bool()> gate);

    // Options that take effect at the next init() or updateUdpGroup(). Loop-back is off on
    // the ship's network (the unit must not hear itself); tests on one host switch it on.
    static void setMulticastLoopback(bool on);
    static bool getMulticastLoopback();
    // Name of the interface that joins and sends; empty (the default) leaves the choice to
    // the system.
    static void setMulticastInterfaceName(const QString& name);

    // Opens the socket on the group in force. False when it cannot bind or join (logged); it
    // is then tried again every JoinRetryMs until it succeeds, and sending fails until then.
    bool init();
    bool initUdpMulticast();
    void recalculateGroupIpAndPort();
    // Leaves the current group and joins the one now in the setup, on the same socket.
    bool updateUdpGroup();
    // Writes one datagram to the group; the byte count, or -1 when it could not be written.
    qint64 sendMulticastMsg(const QByteArray& datagram);

    // An unknown name is logged and gives the default group's index.
    static int groupNameToIndex(const QString& name);
    // An index outside the table is logged and gives "NAVD".
    static QString groupIndexToName(int index);
    // "239.192.0." + (index + 1) and 60001 + index; an index outside the table gives NAVD's.
    static QHostAddress groupIndexToAddress(int index);
    static quint16 groupIndexToPort(int index);

    QHostAddress getGroupAddress() const { return groupAddress; }
    quint16 getUdpPort() const { return udpPort; }
    // Set by init() until the datagrams queued before the first notification are thrown away.
    bool getFirstStart() const { return firstStart; }
    bool isOpen() const;
    // A failed bind or join is being retried.
    bool isRetrying() const;

    // Deletes a parsed datagram together with its sentences (the datagram alone does not own them).
    static void deleteGroupWithSentences(UdpMulticastGroupMsg* group);

public slots:
    void processPendingDatagrams();

signals:
    // The receiver owns the datagram and its sentences.
    void sigHandleUdpMulticast(UdpMulticastGroupMsg* group);
    // The group was joined after earlier attempts had failed.
    void sigJoined();

private:
    explicit UDP_61162_450(QObject* parent = nullptr);

    bool bindAndJoin();
    // Binds and joins, or starts trying again later.
    bool open();
    void retryJoin();
    void discardQueued();
    void handleDatagram(const QByteArray& datagram);
    bool passesAddressFilter(const UdpMulticastGroupMsg* group) const;
    void checkUnread();

    QUdpSocket* udpSocket = nullptr;
    UdpMulticastConfig udpMulticastConfig;
    QHostAddress groupAddress;
    quint16 m_nUdpSendingMsgIndex = 0;
    quint16 udpPort = 0;
    bool firstStart = false;
    QByteArray m_readBuffer;
    UnitTimer* m_joinRetry = nullptr;
    UnitTimer* m_readCheck = nullptr;

    static UDP_61162_450* s_instance;
    static bool s_loopback;
    static QString s_interfaceName;
    static Net450Link s_link;
    static std::function<bool()> s_joinGate;
};
