// A small Redis client on Qt sockets: one method per command, publish and (pattern)
// subscriptions. Commands block their thread in a local event loop until the reply
// arrives, the connection drops or the time-out passes; every failure comes back as a
// reply of type "error".
#pragma once

#include "reader.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

// Lives in one thread (the main thread in this unit); not for use from others.
class QtRedis : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        QString type;
        QString message;
        QString pattern;
        QString channel;
        QVariant value;
    };

    // How long openConnection() and command() wait at most (on the unit's clock).
    static constexpr int DefaultTimeoutMs = 5000;

    QtRedis(const QString& host, int port, QObject* parent = nullptr);

    // Connects and waits; true when connected. Channels and patterns subscribed before are
    // subscribed again, so subscriptions outlive a restart of the server.
    bool openConnection();
    bool isConnected() const { return reader->isConnected(); }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void setMaxReplyBytes(qsizetype bytes) { reader->setMaxReplyBytes(bytes); }

    // Sends the command text (arguments split at blanks, quotes keep blanks) and waits for its
    // reply. Not connected, an open quote, a time-out or a dropped connection: type "error".
    Reply command(const QString& text);
    // The same with the arguments given one by one (no splitting: blanks and quotes inside an
    // argument stay as they are). `extraWaitMs` lengthens the wait for blocking commands.
    Reply commandArgs(const QStringList& arguments, int extraWaitMs = 0);

    // Sent without waiting; subscription messages come as returnData().
    bool publish(const QString& channel, const QString& message);
    bool subscribe(const QString& channel);
    bool unsubscribe(const QString& channel);
    bool psubscribe(const QString& pattern);
    bool punsubscribe(const QString& pattern);

    // The last reply that was not a subscription message.
    QStringList responseData;

    // Keys and strings.
    int append(const QString& key, const QString& value);
    bool auth(const QString& password);
    int decr(const QString& key);
    int decrby(const QString& key, int decrement);
    int del(const QString& key);
    QString dump(const QString& key);
    bool exists(const QString& key);
    bool expire(const QString& key, int seconds);
    bool expireat(const QString& key, qint64 timestamp);
    QString get(const QString& key);
    QString getrange(const QString& key, int start, int end);
    int incr(const QString& key);
    int incrby(const QString& key, int increment);
    QStringList keys(const QString& pattern);
    QStringList mget(const QStringList& keys);
    bool migrate(const QString& host, int port, const QString& key, int database, int timeoutMs);
    bool move(const QString& key, int database);
    bool mset(const QMap<QString, QString>& map);
    QString object(const QString& subcommand, const QString& key);
    bool persist(const QString& key);
    bool pexpire(const QString& key, qint64 milliseconds);
    bool pexpireat(const QString& key, qint64 timestampMs);
    qint64 pttl(const QString& key);
    bool rename(const QString& key, const QString& newKey);
    bool renamex(const QString& key, const QString& newKey);
    bool restore(const QString& key, qint64 ttl, const QString& value);
    bool set(const QString& key, const QString& value);
    int setrange(const QString& key, int offset, const QString& value);
    QStringList sort(const QString& key, const QString& conditions = QString());
    qint64 ttl(const QString& key);
    QString type(const QString& key);

    // Scripts.
    QVariant eval(const QString& script, int numkeys, const QStringList& keys = {},
                  const QStringList& args = {});
    QVariant evalsha(const QString& sha1, int numkeys, const QStringList& keys = {},
                     const QStringList& args = {});
    bool scriptexists(const QString& sha1);
    bool scriptflush();
    bool scriptkill();
    QString scriptload(const QString& script);

    // Hashes.
    bool hdel(const QString& key, const QString& field);
    bool hexists(const QString& key, const QString& field);
    QString hget(const QString& key, const QString& field);
    QMap<QString, QString> hgetall(const QString& key);
    int hincrby(const QString& key, const QString& field, int increment);
    QString hincrbyfloat(const QString& key, const QString& field, double increment);
    QStringList hkeys(const QString& key);
    int hlen(const QString& key);
    QStringList hmget(const QString& key, const QStringList& fields);
    bool hmset(const QString& key, const QMap<QString, QString>& map);
    bool hset(const QString& key, const QString& field, const QString& value);
    bool hsetnx(const QString& key, const QString& field, const QString& value);
    QStringList hvals(const QString& key);

    // Lists.
    QStringList blpop(const QString& key, int timeoutS);
    QStringList brpop(const QString& key, int timeoutS);
    QString brpoplpush(const QString& source, const QString& destination, int timeoutS);
    QString lindex(const QString& key, int index);
    int linsert(const QString& key, const QString& position, const QString& pivot, const QString& value);
    int llen(const QString& key);
    QString lpop(const QString& key);
    int lpush(const QString& key, const QString& value);
    int lpushx(const QString& key, const QString& value);
    QStringList lrange(const QString& key, int start, int stop);
    int lrem(const QString& key, int count, const QString& value);
    bool lset(const QString& key, int index, const QString& value);
    bool ltrim(const QString& key, int start, int stop);
    QString rpop(const QString& key);
    QString rpoplpush(const QString& source, const QString& destination);
    int rpush(const QString& key, const QString& value);
    int rpushx(const QString& key, const QString& value);

    // Sets.
    int sadd(const QString& key, const QString& member);
    int scard(const QString& key);
    QStringList sdiff(const QStringList& keys);
    int sdiffstore(const QString& destination, const QStringList& keys);
    QStringList sinter(const QStringList& keys);
    int sinterstore(const QString& destination, const QStringList& keys);
    bool sismember(const QString& key, const QString& member);
    QStringList smembers(const QString& key);
    bool smove(const QString& source, const QString& destination, const QString& member);
    QString spop(const QString& key);
    QString srandmember(const QString& key);
    int srem(const QString& key, const QString& member);
    QStringList sunion(const QStringList& keys);
    int sunionstore(const QString& destination, const QStringList& keys);

public slots:
    void connectHost(const QString& host, quint16 port);
    void connectHost(const QString& host);
    void disconnectHost();
    void slotConnected();
    void slotDisconnected();
    void response(const QVariant& reply);

signals:
    void connected();
    void disconnected();
    void returnData(QtRedis::Reply reply);
    // A reply for a waiting command was stored (wakes its local event loop).
    void sigReplyStored();

private:
    bool sendSubscription(const QString& word, const QString& name);
    static Reply toReply(const QStringList& data);
    static bool isOk(const Reply& reply);
    static qint64 toNumber(const Reply& reply);
    static QString toText(const Reply& reply);
    static QStringList toList(const Reply& reply);

    Reader* reader;
    QString host;
    int port;
    int m_timeoutMs = DefaultTimeoutMs;
    // Replies come in the order the commands went out: the n-th reply that is not a
    // subscription message answers the n-th command, even one whose wait was given up.
    quint64 m_sent = 0;
    quint64 m_received = 0;
    QSet<quint64> m_waiting;
    QMap<quint64, QStringList> m_replies;
    bool m_subscribeMode = false;
    QSet<QString> m_channels;
    QSet<QString> m_patterns;
};

Q_DECLARE_METATYPE(QtRedis::Reply)
