/*
 * Wraps a Redis connection held by a Reader in blocking calls. Each command is sent, numbered with
 * a ticket, and waited for in a local event loop until its reply arrives, a timeout passes or the
 * connection drops. response() counts incoming replies against m_sent in send order and stores one
 * only if a caller is still waiting on that ticket. Subscription pushes skip the counting and are
 * emitted as returnData. The typed helpers build an argument list, call commandArgs and narrow the
 * Reply with toNumber, toText, toList or isOk. Subscribed channels and patterns are remembered so
 * openConnection can resend them.
 */
#include "qtredis.h"

#include "respcodec.h"
#include "unittimer.h"

#include <QEventLoop>

namespace {
// Reply type of locally made errors. toText turns replies of this type into an empty string.
const QString Error = QStringLiteral("error");

QtRedis::Reply errorReply(const QString& text)
{
    QtRedis::Reply reply;
    reply.type = Error;
    reply.value = text;
    return reply;
}

QString num(qint64 n)
{
    return QString::number(n);
}

// Tested against the second item of a list reply, and only while m_subscribeMode is set.
bool isPushWord(const QString& word)
{
    return word == QLatin1String("message") || word == QLatin1String("pmessage") ||
           word == QLatin1String("subscribe") || word == QLatin1String("psubscribe") ||
           word == QLatin1String("unsubscribe") || word == QLatin1String("punsubscribe");
}
} // namespace

// The Reader is a child of this object and is destroyed with it. Registering Reply lets it be
// carried in QVariant and through queued signals.
QtRedis::QtRedis(const QString& hostName, int portNumber, QObject* parent)
    : QObject(parent), reader(new Reader(hostName, portNumber, this)), host(hostName), port(portNumber)
{
    qRegisterMetaType<QtRedis::Reply>();
    connect(reader, &Reader::response, this, &QtRedis::response);
    connect(reader, &Reader::disconnected, this, &QtRedis::slotDisconnected);
}

// Blocks in a nested event loop until the Reader connects, reports an error or m_timeoutMs passes.
// UnitTimer makes that timeout follow the fixed test clock. An existing connection returns true at
// once and does not resend subscriptions.
bool QtRedis::openConnection()
{
    if (reader->isConnected())
        return true;
    QEventLoop loop;
    UnitTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &UnitTimer::timeout, &loop, &QEventLoop::quit);
    connect(reader, &Reader::connected, &loop, &QEventLoop::quit);
    connect(reader, &Reader::error, &loop, &QEventLoop::quit);
    reader->connectHost(host, port);
    timer.start(m_timeoutMs);
    loop.exec();
    if (!reader->isConnected()) {
        reader->disconnectHost();
        return false;
    }
    // A new connection starts with no reply outstanding and no subscription.
    m_received = m_sent;
    m_subscribeMode = false;
    // Subscriptions are replayed from the remembered sets, which the subscribe and unsubscribe
    // calls keep current. The replay also sets m_subscribeMode again whenever either set is
    // non-empty.
    for (const QString& channel : std::as_const(m_channels))
        sendSubscription(QStringLiteral("SUBSCRIBE"), channel);
    for (const QString& pattern : std::as_const(m_patterns))
        sendSubscription(QStringLiteral("PSUBSCRIBE"), pattern);
    emit connected();
    return true;
}

// Returns at once, and connected is emitted later through slotConnected. UniqueConnection keeps
// repeated calls from linking the slot twice. Unlike openConnection, this path neither resets the
// reply counters nor replays subscriptions.
void QtRedis::connectHost(const QString& hostName, quint16 portNumber)
{
    host = hostName;
    port = portNumber;
    connect(reader, &Reader::connected, this, &QtRedis::slotConnected, Qt::UniqueConnection);
    reader->connectHost(host, port);
}

// Reuses the last port, which is stored as int and narrowed to quint16 here.
void QtRedis::connectHost(const QString& hostName)
{
    connectHost(hostName, static_cast<quint16>(port));
}

void QtRedis::disconnectHost()
{
    reader->disconnectHost();
}

// The constructor already links disconnected to slotDisconnected, so this UniqueConnection adds no
// second link.
void QtRedis::slotConnected()
{
    connect(reader, &Reader::disconnected, this, &QtRedis::slotDisconnected, Qt::UniqueConnection);
    emit connected();
}

// Setting m_received to m_sent also makes response() drop any reply still in flight as
// unrequested.
void QtRedis::slotDisconnected()
{
    // Replies still outstanding are lost with the connection; their waits end now.
    m_received = m_sent;
    emit disconnected();
}

// Replies are matched to tickets purely by arrival order: the n-th counted reply belongs to the
// n-th counted send. Example: with m_sent 5 and m_received 3, the next reply becomes ticket 4. It
// is stored only if commandArgs for ticket 4 is still waiting. A reply to a timed-out call is
// counted and discarded, which keeps later replies aligned.
void QtRedis::response(const QVariant& value)
{
    const QStringList data = value.toStringList();
    // Only a connection that subscribed gets subscription messages; elsewhere a list that
    // happens to start with such a word is an ordinary reply.
    if (m_subscribeMode && data.size() >= 2 && data.at(0) == QLatin1String("list") &&
        isPushWord(data.at(1))) {
        // Pushes too short for their kind, and subscribe or unsubscribe confirmations, end here
        // without reaching returnData or the ticket count.
        if (data.at(1) == QLatin1String("message") && data.size() >= 4) {
            Reply reply;
            reply.type = data.at(0);
            reply.message = data.at(1);
            reply.channel = data.at(2);
            reply.value = data.at(3);
            emit returnData(reply);
        } else if (data.at(1) == QLatin1String("pmessage") && data.size() >= 5) {
            Reply reply;
            reply.type = data.at(0);
            reply.message = data.at(1);
            reply.pattern = data.at(2);
            reply.channel = data.at(3);
            reply.value = data.at(4);
            emit returnData(reply);
        }
        return;
    }
    // responseData holds the last non-push reply, whether or not it is counted.
    responseData = data;
    if (m_received == m_sent)
        return; // nothing outstanding: a reply nobody asked for
    const quint64 ticket = ++m_received;
    if (m_waiting.contains(ticket)) {
        m_replies.insert(ticket, data);
        emit sigReplyStored();
    }
}

QtRedis::Reply QtRedis::command(const QString& text)
{
    // splitCommand gives nullopt for unbalanced quotes and an empty list for blank text. Both are
    // answered locally without touching the connection.
    const std::optional<QStringList> arguments = RespCodec::splitCommand(text);
    if (!arguments)
        return errorReply(QStringLiteral("ERR unbalanced quotes in command"));
    if (arguments->isEmpty())
        return errorReply(QStringLiteral("ERR empty command"));
    return commandArgs(*arguments);
}

// extraWaitMs lengthens the wait for commands the server itself holds open, such as blocking pops
// and MIGRATE. A negative value adds nothing.
QtRedis::Reply QtRedis::commandArgs(const QStringList& arguments, int extraWaitMs)
{
    if (!reader->isConnected())
        return errorReply(QStringLiteral("ERR not connected"));
    if (!reader->sendArguments(arguments))
        return errorReply(QStringLiteral("ERR command not sent"));
    // The ticket is taken only after a successful send, so a failed send does not shift the reply
    // count.
    const quint64 ticket = ++m_sent;
    m_waiting.insert(ticket);

    QEventLoop loop;
    UnitTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    connect(&timer, &UnitTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // Every stored reply wakes this loop, but it quits only for its own ticket. A nested call
    // waiting on another ticket therefore does not end this wait.
    connect(this, &QtRedis::sigReplyStored, &loop, [&] {
        if (m_replies.contains(ticket))
            loop.quit();
    });
    connect(this, &QtRedis::disconnected, &loop, &QEventLoop::quit);
    timer.start(m_timeoutMs + qMax(0, extraWaitMs));
    // If the reply is already stored or the connection is gone, the loop is skipped instead of
    // sitting out the full timeout.
    if (!m_replies.contains(ticket) && reader->isConnected())
        loop.exec();
    // The ticket leaves m_waiting before the result is read. A reply arriving later is then
    // counted and discarded rather than stored.
    m_waiting.remove(ticket);

    if (m_replies.contains(ticket))
        return toReply(m_replies.take(ticket));
    if (timedOut)
        return errorReply(QStringLiteral("ERR no reply in time"));
    return errorReply(QStringLiteral("ERR connection lost"));
}

// The first item names the reply kind. Integers become qint64, lists keep every item after the
// kind, and other kinds keep their second item. Absent items read as empty or zero.
QtRedis::Reply QtRedis::toReply(const QStringList& data)
{
    Reply reply;
    reply.type = data.value(0);
    if (reply.type == QLatin1String("integer"))
        reply.value = data.value(1).toLongLong();
    else if (reply.type == QLatin1String("list"))
        reply.value = data.mid(1);
    else
        reply.value = data.value(1);
    return reply;
}

// Integer replies succeed when positive, so EXISTS, EXPIRE or SISMEMBER map 1 to true and 0 to
// false. Otherwise only a string reply of exactly OK succeeds.
bool QtRedis::isOk(const Reply& reply)
{
    if (reply.type == QLatin1String("integer"))
        return reply.value.toLongLong() > 0;
    return reply.type == QLatin1String("string") && reply.value.toString() == QLatin1String("OK");
}

qint64 QtRedis::toNumber(const Reply& reply)
{
    return reply.type == QLatin1String("integer") ? reply.value.toLongLong() : 0;
}

// Error and list replies both give an empty string, so they read like an empty value.
QString QtRedis::toText(const Reply& reply)
{
    if (reply.type == Error || reply.type == QLatin1String("list"))
        return QString();
    return reply.value.toString();
}

QStringList QtRedis::toList(const Reply& reply)
{
    return reply.type == QLatin1String("list") ? reply.value.toStringList() : QStringList();
}

// m_subscribeMode is set before sending and no ticket is taken. The mode stays on after every
// channel is unsubscribed, until the next openConnection starts with it cleared.
bool QtRedis::sendSubscription(const QString& word, const QString& name)
{
    m_subscribeMode = true;
    return reader->sendArguments({word, name});
}

bool QtRedis::publish(const QString& channel, const QString& message)
{
    // The server answers with the number of receivers; that reply is counted, not awaited.
    if (!reader->sendArguments({QStringLiteral("PUBLISH"), channel, message}))
        return false;
    // The send is counted with no waiter, so response() consumes the receiver count instead of
    // handing it to the next command's ticket.
    ++m_sent;
    return true;
}

bool QtRedis::subscribe(const QString& channel)
{
    // The channel is remembered even when the send fails, so the next openConnection subscribes to
    // it.
    m_channels.insert(channel);
    return sendSubscription(QStringLiteral("SUBSCRIBE"), channel);
}

bool QtRedis::unsubscribe(const QString& channel)
{
    m_channels.remove(channel);
    return sendSubscription(QStringLiteral("UNSUBSCRIBE"), channel);
}

bool QtRedis::psubscribe(const QString& pattern)
{
    m_patterns.insert(pattern);
    return sendSubscription(QStringLiteral("PSUBSCRIBE"), pattern);
}

bool QtRedis::punsubscribe(const QString& pattern)
{
    m_patterns.remove(pattern);
    return sendSubscription(QStringLiteral("PUNSUBSCRIBE"), pattern);
}

// Keys and strings ---------------------------------------------------------------------

int QtRedis::append(const QString& key, const QString& value)
{
    // The integer helpers narrow the qint64 result to int. An error or non-integer reply reads as
    // 0, the same as no change.
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("APPEND"), key, value})));
}

bool QtRedis::auth(const QString& password)
{
    return isOk(commandArgs({QStringLiteral("AUTH"), password}));
}

int QtRedis::decr(const QString& key)
{
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("DECR"), key})));
}

int QtRedis::decrby(const QString& key, int decrement)
{
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("DECRBY"), key, num(decrement)})));
}

int QtRedis::del(const QString& key)
{
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("DEL"), key})));
}

QString QtRedis::dump(const QString& key)
{
    return toText(commandArgs({QStringLiteral("DUMP"), key}));
}

bool QtRedis::exists(const QString& key)
{
    return isOk(commandArgs({QStringLiteral("EXISTS"), key}));
}

bool QtRedis::expire(const QString& key, int seconds)
{
    return isOk(commandArgs({QStringLiteral("EXPIRE"), key, num(seconds)}));
}

bool QtRedis::expireat(const QString& key, qint64 timestamp)
{
    return isOk(commandArgs({QStringLiteral("EXPIREAT"), key, num(timestamp)}));
}

QString QtRedis::get(const QString& key)
{
    return toText(commandArgs({QStringLiteral("GET"), key}));
}

QString QtRedis::getrange(const QString& key, int start, int end)
{
    return toText(commandArgs({QStringLiteral("GETRANGE"), key, num(start), num(end)}));
}

int QtRedis::incr(const QString& key)
{
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("INCR"), key})));
}

int QtRedis::incrby(const QString& key, int increment)
{
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("INCRBY"), key, num(increment)})));
}

QStringList QtRedis::keys(const QString& pattern)
{
    return toList(commandArgs({QStringLiteral("KEYS"), pattern}));
}

QStringList QtRedis::mget(const QStringList& keyList)
{
    return toList(commandArgs(QStringList{QStringLiteral("MGET")} + keyList));
}

bool QtRedis::migrate(const QString& targetHost, int targetPort, const QString& key, int database,
                      int timeoutMs)
{
    // The server-side timeout is also added to the local wait, so the call does not give up before
    // the server would.
    return isOk(commandArgs(
        {QStringLiteral("MIGRATE"), targetHost, num(targetPort), key, num(database), num(timeoutMs)},
        timeoutMs));
}

bool QtRedis::move(const QString& key, int database)
{
    return isOk(commandArgs({QStringLiteral("MOVE"), key, num(database)}));
}

// QMap iterates in key order, so the pairs are sent sorted by key. An empty map sends a bare MSET.
bool QtRedis::mset(const QMap<QString, QString>& map)
{
    QStringList arguments{QStringLiteral("MSET")};
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        arguments << it.key() << it.value();
    return isOk(commandArgs(arguments));
}

QString QtRedis::object(const QString& subcommand, const QString& key)
{
    const Reply reply = commandArgs({QStringLiteral("OBJECT"), subcommand, key});
    // Some subcommands answer with an integer, which is turned into text so every subcommand
    // returns a string.
    return reply.type == QLatin1String("integer") ? num(reply.value.toLongLong()) : toText(reply);
}

bool QtRedis::persist(const QString& key)
{
    return isOk(commandArgs({QStringLiteral("PERSIST"), key}));
}

bool QtRedis::pexpire(const QString& key, qint64 milliseconds)
{
    return isOk(commandArgs({QStringLiteral("PEXPIRE"), key, num(milliseconds)}));
}

bool QtRedis::pexpireat(const QString& key, qint64 timestampMs)
{
    return isOk(commandArgs({QStringLiteral("PEXPIREAT"), key, num(timestampMs)}));
}

// Negative results from the server (-2 for no key, -1 for no expiry) pass through unchanged, while
// an error reads as 0.
qint64 QtRedis::pttl(const QString& key)
{
    return toNumber(commandArgs({QStringLiteral("PTTL"), key}));
}

bool QtRedis::rename(const QString& key, const QString& newKey)
{
    return isOk(commandArgs({QStringLiteral("RENAME"), key, newKey}));
}

bool QtRedis::renamex(const QString& key, const QString& newKey)
{
    // Rename only if the new name is free; the server knows this command as RENAMENX.
    return isOk(commandArgs({QStringLiteral("RENAMENX"), key, newKey}));
}

// value is expected in the serialized form that dump returns. A ttl of 0 stores the key without
// expiry.
bool QtRedis::restore(const QString& key, qint64 ttl, const QString& value)
{
    return isOk(commandArgs({QStringLiteral("RESTORE"), key, num(ttl), value}));
}

bool QtRedis::set(const QString& key, const QString& value)
{
    return isOk(commandArgs({QStringLiteral("SET"), key, value}));
}

int QtRedis::setrange(const QString& key, int offset, const QString& value)
{
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("SETRANGE"), key, num(offset), value})));
}

QStringList QtRedis::sort(const QString& key, const QString& conditions)
{
    QStringList arguments{QStringLiteral("SORT"), key};
    // The extra conditions are split like a command line. Unbalanced quotes return an empty list
    // without sending anything, and an empty string sends SORT with the key alone.
    if (const std::optional<QStringList> more = RespCodec::splitCommand(conditions))
        arguments += *more;
    else
        return {};
    return toList(commandArgs(arguments));
}

qint64 QtRedis::ttl(const QString& key)
{
    return toNumber(commandArgs({QStringLiteral("TTL"), key}));
}

QString QtRedis::type(const QString& key)
{
    return toText(commandArgs({QStringLiteral("TYPE"), key}));
}

// Scripts ------------------------------------------------------------------------------

QVariant QtRedis::eval(const QString& script, int numkeys, const QStringList& keyList,
                       const QStringList& args)
{
    // Returns the raw reply value, so a local error gives its message text and a list gives its
    // items.
    return commandArgs(QStringList{QStringLiteral("EVAL"), script, num(numkeys)} + keyList + args).value;
}

QVariant QtRedis::evalsha(const QString& sha1, int numkeys, const QStringList& keyList,
                          const QStringList& args)
{
    return commandArgs(QStringList{QStringLiteral("EVALSHA"), sha1, num(numkeys)} + keyList + args).value;
}

bool QtRedis::scriptexists(const QString& sha1)
{
    const QStringList found = toList(commandArgs({QStringLiteral("SCRIPT"), QStringLiteral("EXISTS"), sha1}));
    // True only when the first list item reads "1". An error or an empty list gives false.
    return found.value(0) == QLatin1String("1");
}

bool QtRedis::scriptflush()
{
    return isOk(commandArgs({QStringLiteral("SCRIPT"), QStringLiteral("FLUSH")}));
}

bool QtRedis::scriptkill()
{
    return isOk(commandArgs({QStringLiteral("SCRIPT"), QStringLiteral("KILL")}));
}

QString QtRedis::scriptload(const QString& script)
{
    return toText(commandArgs({QStringLiteral("SCRIPT"), QStringLiteral("LOAD"), script}));
}

// Hashes -------------------------------------------------------------------------------

bool QtRedis::hdel(const QString& key, const QString& field)
{
    return isOk(commandArgs({QStringLiteral("HDEL"), key, field}));
}

bool QtRedis::hexists(const QString& key, const QString& field)
{
    return isOk(commandArgs({QStringLiteral("HEXISTS"), key, field}));
}

QString QtRedis::hget(const QString& key, const QString& field)
{
    return toText(commandArgs({QStringLiteral("HGET"), key, field}));
}

QMap<QString, QString> QtRedis::hgetall(const QString& key)
{
    const QStringList flat = toList(commandArgs({QStringLiteral("HGETALL"), key}));
    QMap<QString, QString> map;
    // Pairs of field and value become map entries. An odd trailing item is ignored, and a repeated
    // field keeps its last value.
    for (qsizetype i = 0; i + 1 < flat.size(); i += 2)
        map.insert(flat.at(i), flat.at(i + 1));
    return map;
}

int QtRedis::hincrby(const QString& key, const QString& field, int increment)
{
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("HINCRBY"), key, field, num(increment)})));
}

QString QtRedis::hincrbyfloat(const QString& key, const QString& field, double increment)
{
    // Seventeen significant digits are enough to carry any double through text without loss.
    return toText(
        commandArgs({QStringLiteral("HINCRBYFLOAT"), key, field, QString::number(increment, 'g', 17)}));
}

QStringList QtRedis::hkeys(const QString& key)
{
    return toList(commandArgs({QStringLiteral("HKEYS"), key}));
}

int QtRedis::hlen(const QString& key)
{
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("HLEN"), key})));
}

QStringList QtRedis::hmget(const QString& key, const QStringList& fields)
{
    return toList(commandArgs(QStringList{QStringLiteral("HMGET"), key} + fields));
}

bool QtRedis::hmset(const QString& key, const QMap<QString, QString>& map)
{
    QStringList arguments{QStringLiteral("HMSET"), key};
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        arguments << it.key() << it.value();
    return isOk(commandArgs(arguments));
}

bool QtRedis::hset(const QString& key, const QString& field, const QString& value)
{
    // 1 for a new field, 0 for a replaced one: both are a success.
    return commandArgs({QStringLiteral("HSET"), key, field, value}).type == QLatin1String("integer");
}

// Succeeds only when the field was new, so an existing field gives false.
bool QtRedis::hsetnx(const QString& key, const QString& field, const QString& value)
{
    return isOk(commandArgs({QStringLiteral("HSETNX"), key, field, value}));
}

QStringList QtRedis::hvals(const QString& key)
{
    return toList(commandArgs({QStringLiteral("HVALS"), key}));
}

// Lists --------------------------------------------------------------------------------

QStringList QtRedis::blpop(const QString& key, int timeoutS)
{
    // The list holds the key and the popped value. The server's wait is added to the local one,
    // but a timeout of 0, which the server treats as waiting indefinitely, still ends after
    // m_timeoutMs here.
    return toList(commandArgs({QStringLiteral("BLPOP"), key, num(timeoutS)}, timeoutS * 1000));
}

QStringList QtRedis::brpop(const QString& key, int timeoutS)
{
    return toList(commandArgs({QStringLiteral("BRPOP"), key, num(timeoutS)}, timeoutS * 1000));
}

QString QtRedis::brpoplpush(const QString& source, const QString& destination, int timeoutS)
{
    return toText(
        commandArgs({QStringLiteral("BRPOPLPUSH"), source, destination, num(timeoutS)}, timeoutS * 1000));
}

QString QtRedis::lindex(const QString& key, int index)
{
    return toText(commandArgs({QStringLiteral("LINDEX"), key, num(index)}));
}

// position is sent as given, and the server expects BEFORE or AFTER.
int QtRedis::linsert(const QString& key, const QString& position, const QString& pivot, const QString& value)
{
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("LINSERT"), key, position, pivot, value})));
}

int QtRedis::llen(const QString& key)
{
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("LLEN"), key})));
}

QString QtRedis::lpop(const QString& key)
{
    return toText(commandArgs({QStringLiteral("LPOP"), key}));
}

int QtRedis::lpush(const QString& key, const QString& value)
{
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("LPUSH"), key, value})));
}

int QtRedis::lpushx(const QString& key, const QString& value)
{
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("LPUSHX"), key, value})));
}

QStringList QtRedis::lrange(const QString& key, int start, int stop)
{
    return toList(commandArgs({QStringLiteral("LRANGE"), key, num(start), num(stop)}));
}

int QtRedis::lrem(const QString& key, int count, const QString& value)
{
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("LREM"), key, num(count), value})));
}

bool QtRedis::lset(const QString& key, int index, const QString& value)
{
    return isOk(commandArgs({QStringLiteral("LSET"), key, num(index), value}));
}

bool QtRedis::ltrim(const QString& key, int start, int stop)
{
    return isOk(commandArgs({QStringLiteral("LTRIM"), key, num(start), num(stop)}));
}

QString QtRedis::rpop(const QString& key)
{
    return toText(commandArgs({QStringLiteral("RPOP"), key}));
}

QString QtRedis::rpoplpush(const QString& source, const QString& destination)
{
    return toText(commandArgs({QStringLiteral("RPOPLPUSH"), source, destination}));
}

int QtRedis::rpush(const QString& key, const QString& value)
{
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("RPUSH"), key, value})));
}

int QtRedis::rpushx(const QString& key, const QString& value)
{
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("RPUSHX"), key, value})));
}

// Sets ---------------------------------------------------------------------------------

int QtRedis::sadd(const QString& key, const QString& member)
{
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("SADD"), key, member})));
}

int QtRedis::scard(const QString& key)
{
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("SCARD"), key})));
}

QStringList QtRedis::sdiff(const QStringList& keyList)
{
    return toList(commandArgs(QStringList{QStringLiteral("SDIFF")} + keyList));
}

int QtRedis::sdiffstore(const QString& destination, const QStringList& keyList)
{
    return static_cast<int>(
        toNumber(commandArgs(QStringList{QStringLiteral("SDIFFSTORE"), destination} + keyList)));
}

QStringList QtRedis::sinter(const QStringList& keyList)
{
    return toList(commandArgs(QStringList{QStringLiteral("SINTER")} + keyList));
}

int QtRedis::sinterstore(const QString& destination, const QStringList& keyList)
{
    return static_cast<int>(
        toNumber(commandArgs(QStringList{QStringLiteral("SINTERSTORE"), destination} + keyList)));
}

// An integer 1 means the member is present, and 0 or an error gives false.
bool QtRedis::sismember(const QString& key, const QString& member)
{
    return isOk(commandArgs({QStringLiteral("SISMEMBER"), key, member}));
}

QStringList QtRedis::smembers(const QString& key)
{
    return toList(commandArgs({QStringLiteral("SMEMBERS"), key}));
}

bool QtRedis::smove(const QString& source, const QString& destination, const QString& member)
{
    return isOk(commandArgs({QStringLiteral("SMOVE"), source, destination, member}));
}

// Without a count the server pops a single random member.
QString QtRedis::spop(const QString& key)
{
    return toText(commandArgs({QStringLiteral("SPOP"), key}));
}

QString QtRedis::srandmember(const QString& key)
{
    return toText(commandArgs({QStringLiteral("SRANDMEMBER"), key}));
}

int QtRedis::srem(const QString& key, const QString& member)
{
    return static_cast<int>(toNumber(commandArgs({QStringLiteral("SREM"), key, member})));
}

QStringList QtRedis::sunion(const QStringList& keyList)
{
    return toList(commandArgs(QStringList{QStringLiteral("SUNION")} + keyList));
}

// Returns the size of the stored union, with keyList naming the source sets after the destination.
int QtRedis::sunionstore(const QString& destination, const QStringList& keyList)
{
    return static_cast<int>(
        toNumber(commandArgs(QStringList{QStringLiteral("SUNIONSTORE"), destination} + keyList)));
}
