// The talker identifiers the multicast socket sends under; filled from the unit's identity.
// It can also keep its own and its paired device's identifiers on a Redis server on the same
// machine and hear that server's subscription events; the unit as wired opens no connection.
#pragma once

#include "qtredis.h"

#include <QString>
#include <memory>

// Lives in the main thread, as a member of the multicast socket.
class UdpMulticastConfig
{
public:
    static constexpr quint16 DefaultSystemId = 9999;

    UdpMulticastConfig();
    ~UdpMulticastConfig();
    UdpMulticastConfig(const UdpMulticastConfig&) = delete;
    UdpMulticastConfig& operator=(const UdpMulticastConfig&) = delete;

    // Nothing can fail here; the identity itself is checked where the setup stores it. The
    // Redis server is not touched.
    bool init();

    QString getSourceTalker() const { return sourceTalker; }
    QString getLocalSfi() const { return localSfi; }

    // Creates the client, hears its subscription events and connects; false when the
    // server cannot be reached.
    bool initRedis(const QString& host = QStringLiteral("localhost"), int port = 6379);
    // Reads the four keys into the fields. A key that is missing or holds no usable value
    // leaves its field as it was; false then (or without a connection).
    bool redisRead();
    // Writes the four keys from the fields, then reads them back.
    bool redisSave();
    // "SA"/9999 for this device, "DP"/9999 for the paired one; saved and read back.
    bool createDefault();
    void processRedisSubsribeEventData(const QtRedis::Reply& reply);

    QString getThisTalker() const { return thisTalkerId; }
    quint16 getThisSystemId() const { return thisSystemId; }
    QString getPairedTalker() const { return pairedTalkerId; }
    quint16 getPairedSystemId() const { return pairedSystemId; }
    void setThisTalker(const QString& talker, quint16 systemId);
    void setPairedTalker(const QString& talker, quint16 systemId);
    QtRedis* getRedisClient() const { return redisClient.get(); }

private:
    QString sourceTalker;
    QString localSfi;
    QString thisTalkerId;
    quint16 thisSystemId = DefaultSystemId;
    QString pairedTalkerId;
    quint16 pairedSystemId = DefaultSystemId;
    std::unique_ptr<QtRedis> redisClient;
};
