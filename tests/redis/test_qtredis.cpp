// The client against a real redis-server on a free local port: every command family,
// publish and pattern subscriptions, a server that goes away and comes back; and against
// small fake servers for a silent server and replies that cannot be followed.
#include "clock.h"
#include "eventloop.h"
#include "qtredis.h"
#include "redisserver.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class QtRedisServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_REDIS_SERVER();
        // The server's output is printed when it fails to start.
        ASSERT_TRUE(server.start()) << server.output().constData();
        client = std::make_unique<QtRedis>(QStringLiteral("127.0.0.1"), server.port());
        ASSERT_TRUE(client->openConnection());
    }

    RedisServer server;
    std::unique_ptr<QtRedis> client;
};

TEST_F(QtRedisServer, StringsAndKeys)
{
    QtRedis& r = *client;
    EXPECT_TRUE(r.set(QStringLiteral("ThisSystemId"), QStringLiteral("9999")));
    EXPECT_EQ(r.get(QStringLiteral("ThisSystemId")), QStringLiteral("9999"));
    EXPECT_TRUE(r.set(QStringLiteral("name"), QStringLiteral("two words \"quoted\"")));
    EXPECT_EQ(r.get(QStringLiteral("name")), QStringLiteral("two words \"quoted\""));
    // The value holds 18 characters, so adding "!" gives 19. getrange includes both ends, so 0 to
    // 2 is "two". setrange overwrites in place and keeps the length at 19.
    EXPECT_EQ(r.append(QStringLiteral("name"), QStringLiteral("!")), 19);
    EXPECT_EQ(r.getrange(QStringLiteral("name"), 0, 2), QStringLiteral("two"));
    EXPECT_EQ(r.setrange(QStringLiteral("name"), 0, QStringLiteral("TWO")), 19);
    // incr on a missing key starts from 0.
    EXPECT_EQ(r.incr(QStringLiteral("n")), 1);
    EXPECT_EQ(r.incrby(QStringLiteral("n"), 10), 11);
    EXPECT_EQ(r.decr(QStringLiteral("n")), 10);
    EXPECT_EQ(r.decrby(QStringLiteral("n"), 4), 6);
    EXPECT_TRUE(
        r.mset({{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("2")}}));
    // A missing key comes back as the text "NULL", keeping its place in the list.
    EXPECT_EQ(r.mget({QStringLiteral("a"), QStringLiteral("missing"), QStringLiteral("b")}),
              (QStringList{"1", "NULL", "2"}));
    EXPECT_TRUE(r.exists(QStringLiteral("a")));
    EXPECT_EQ(r.type(QStringLiteral("a")), QStringLiteral("string"));
    EXPECT_EQ(r.object(QStringLiteral("ENCODING"), QStringLiteral("n")), QStringLiteral("int"));
    EXPECT_FALSE(r.dump(QStringLiteral("a")).isEmpty());
    EXPECT_TRUE(r.rename(QStringLiteral("a"), QStringLiteral("c")));
    // renamex refuses because "b" exists, and succeeds for the free name "d".
    EXPECT_FALSE(r.renamex(QStringLiteral("c"), QStringLiteral("b")));
    EXPECT_TRUE(r.renamex(QStringLiteral("c"), QStringLiteral("d")));
    QStringList all = r.keys(QStringLiteral("*"));
    all.sort();
    // keys gives no order, so the list is sorted. "a" went to "c" and then to "d".
    EXPECT_EQ(all, (QStringList{"ThisSystemId", "b", "d", "n", "name"}));
    EXPECT_EQ(r.del(QStringLiteral("d")), 1);
    EXPECT_FALSE(r.exists(QStringLiteral("d")));
    EXPECT_TRUE(r.move(QStringLiteral("b"), 1));
    EXPECT_EQ(r.get(QStringLiteral("missing")), QStringLiteral("NULL"));
    // lpush adds at the front, giving 2, 1, 3. sort orders numerically. The second argument is
    // added to the command, here giving 3 and 2.
    EXPECT_EQ(r.lpush(QStringLiteral("s"), QStringLiteral("3")), 1);
    r.lpush(QStringLiteral("s"), QStringLiteral("1"));
    r.lpush(QStringLiteral("s"), QStringLiteral("2"));
    EXPECT_EQ(r.sort(QStringLiteral("s")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(r.sort(QStringLiteral("s"), QStringLiteral("DESC LIMIT 0 2")), (QStringList{"3", "2"}));
}

TEST_F(QtRedisServer, Expiry)
{
    QtRedis& r = *client;
    r.set(QStringLiteral("k"), QStringLiteral("v"));
    // -1 means the key has no expiry, and persist brings that state back after pexpire.
    EXPECT_EQ(r.ttl(QStringLiteral("k")), -1);
    EXPECT_TRUE(r.expire(QStringLiteral("k"), 100));
    EXPECT_GT(r.ttl(QStringLiteral("k")), 90);
    EXPECT_TRUE(r.pexpire(QStringLiteral("k"), 200000));
    EXPECT_GT(r.pttl(QStringLiteral("k")), 100000);
    EXPECT_TRUE(r.persist(QStringLiteral("k")));
    EXPECT_EQ(r.pttl(QStringLiteral("k")), -1);
    EXPECT_TRUE(r.expireat(QStringLiteral("k"), 4102444800)); // 2100-01-01
    EXPECT_TRUE(r.pexpireat(QStringLiteral("k"), 4102444800000));
    EXPECT_GT(r.ttl(QStringLiteral("k")), 0);
    EXPECT_FALSE(r.expire(QStringLiteral("missing"), 10));
}

TEST_F(QtRedisServer, Hashes)
{
    QtRedis& r = *client;
    // hset is true both when it adds f1 and when it overwrites f1. hsetnx is false once f2 exists.
    EXPECT_TRUE(r.hset(QStringLiteral("h"), QStringLiteral("f1"), QStringLiteral("v1")));
    EXPECT_TRUE(r.hset(QStringLiteral("h"), QStringLiteral("f1"), QStringLiteral("v1b")));
    EXPECT_TRUE(r.hsetnx(QStringLiteral("h"), QStringLiteral("f2"), QStringLiteral("v2")));
    EXPECT_FALSE(r.hsetnx(QStringLiteral("h"), QStringLiteral("f2"), QStringLiteral("other")));
    EXPECT_TRUE(r.hmset(QStringLiteral("h"), {{QStringLiteral("f3"), QStringLiteral("3")}}));
    EXPECT_EQ(r.hget(QStringLiteral("h"), QStringLiteral("f1")), QStringLiteral("v1b"));
    EXPECT_TRUE(r.hexists(QStringLiteral("h"), QStringLiteral("f2")));
    EXPECT_EQ(r.hlen(QStringLiteral("h")), 3);
    // f3 holds "3", so adding 4 gives 7. The float increment comes back as the text "7.5".
    EXPECT_EQ(r.hincrby(QStringLiteral("h"), QStringLiteral("f3"), 4), 7);
    EXPECT_EQ(r.hincrbyfloat(QStringLiteral("h"), QStringLiteral("f3"), 0.5), QStringLiteral("7.5"));
    EXPECT_EQ(r.hmget(QStringLiteral("h"), {QStringLiteral("f2"), QStringLiteral("nope")}),
              (QStringList{"v2", "NULL"}));
    const QMap<QString, QString> all = r.hgetall(QStringLiteral("h"));
    EXPECT_EQ(all.value(QStringLiteral("f3")), QStringLiteral("7.5"));
    EXPECT_EQ(all.size(), 3);
    QStringList keys = r.hkeys(QStringLiteral("h"));
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"f1", "f2", "f3"}));
    EXPECT_EQ(r.hvals(QStringLiteral("h")).size(), 3);
    EXPECT_TRUE(r.hdel(QStringLiteral("h"), QStringLiteral("f1")));
    EXPECT_FALSE(r.hdel(QStringLiteral("h"), QStringLiteral("f1")));
}

TEST_F(QtRedisServer, Lists)
{
    QtRedis& r = *client;
    // List after each step: [b], then [a,b], then [a,b,d]. lpushx on a missing key creates
    // nothing. linsert gives [a,b,c,d]. lset at 99 is out of range. lrem with count 0 removes
    // every "b", and ltrim 0 1 leaves [A,c].
    EXPECT_EQ(r.rpush(QStringLiteral("l"), QStringLiteral("b")), 1);
    EXPECT_EQ(r.lpush(QStringLiteral("l"), QStringLiteral("a")), 2);
    EXPECT_EQ(r.rpushx(QStringLiteral("l"), QStringLiteral("d")), 3);
    EXPECT_EQ(r.lpushx(QStringLiteral("none"), QStringLiteral("x")), 0);
    EXPECT_EQ(
        r.linsert(QStringLiteral("l"), QStringLiteral("BEFORE"), QStringLiteral("d"), QStringLiteral("c")),
        4);
    EXPECT_EQ(r.lrange(QStringLiteral("l"), 0, -1), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(r.llen(QStringLiteral("l")), 4);
    EXPECT_EQ(r.lindex(QStringLiteral("l"), 2), QStringLiteral("c"));
    EXPECT_TRUE(r.lset(QStringLiteral("l"), 0, QStringLiteral("A")));
    EXPECT_FALSE(r.lset(QStringLiteral("l"), 99, QStringLiteral("x")));
    EXPECT_EQ(r.lrem(QStringLiteral("l"), 0, QStringLiteral("b")), 1);
    EXPECT_TRUE(r.ltrim(QStringLiteral("l"), 0, 1));
    EXPECT_EQ(r.lrange(QStringLiteral("l"), 0, -1), (QStringList{"A", "c"}));
    EXPECT_EQ(r.lpop(QStringLiteral("l")), QStringLiteral("A"));
    // rpoplpush moves "c" from the tail of "l" to "m".
    EXPECT_EQ(r.rpoplpush(QStringLiteral("l"), QStringLiteral("m")), QStringLiteral("c"));
    EXPECT_EQ(r.rpop(QStringLiteral("m")), QStringLiteral("c"));
    r.rpush(QStringLiteral("q"), QStringLiteral("x"));
    // A blocking pop returns the key and then the value.
    EXPECT_EQ(r.blpop(QStringLiteral("q"), 1), (QStringList{"q", "x"}));
    r.rpush(QStringLiteral("q"), QStringLiteral("y"));
    EXPECT_EQ(r.brpop(QStringLiteral("q"), 1), (QStringList{"q", "y"}));
    r.rpush(QStringLiteral("q"), QStringLiteral("z"));
    EXPECT_EQ(r.brpoplpush(QStringLiteral("q"), QStringLiteral("m"), 1), QStringLiteral("z"));
    // A blocking pop that times out on the server gives a null list, not a hang.
    EXPECT_TRUE(r.blpop(QStringLiteral("empty"), 1).isEmpty());
}

TEST_F(QtRedisServer, Sets)
{
    QtRedis& r = *client;
    for (const char* m : {"a", "b", "c"})
        r.sadd(QStringLiteral("s1"), QString::fromLatin1(m));
    for (const char* m : {"b", "c", "d"})
        r.sadd(QStringLiteral("s2"), QString::fromLatin1(m));
    // Adding a member that is already present counts 0.
    EXPECT_EQ(r.sadd(QStringLiteral("s1"), QStringLiteral("a")), 0);
    EXPECT_EQ(r.scard(QStringLiteral("s1")), 3);
    EXPECT_TRUE(r.sismember(QStringLiteral("s1"), QStringLiteral("a")));
    auto sorted = [](QStringList l) {
        l.sort();
        return l;
    };
    EXPECT_EQ(sorted(r.sdiff({QStringLiteral("s1"), QStringLiteral("s2")})), (QStringList{"a"}));
    EXPECT_EQ(sorted(r.sinter({QStringLiteral("s1"), QStringLiteral("s2")})), (QStringList{"b", "c"}));
    EXPECT_EQ(sorted(r.sunion({QStringLiteral("s1"), QStringLiteral("s2")})),
              (QStringList{"a", "b", "c", "d"}));
    // The store variants return the size of the set they wrote: {a}, {b,c} and {a,b,c,d}.
    EXPECT_EQ(r.sdiffstore(QStringLiteral("d"), {QStringLiteral("s1"), QStringLiteral("s2")}), 1);
    EXPECT_EQ(r.sinterstore(QStringLiteral("i"), {QStringLiteral("s1"), QStringLiteral("s2")}), 2);
    EXPECT_EQ(r.sunionstore(QStringLiteral("u"), {QStringLiteral("s1"), QStringLiteral("s2")}), 4);
    EXPECT_TRUE(r.smove(QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("a")));
    EXPECT_EQ(sorted(r.smembers(QStringLiteral("s2"))), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(r.srem(QStringLiteral("s2"), QStringLiteral("a")), 1);
    // "d" holds the one member "a", stored by sdiffstore.
    EXPECT_FALSE(r.spop(QStringLiteral("d")).isEmpty());
    EXPECT_FALSE(r.srandmember(QStringLiteral("u")).isEmpty());
}

TEST_F(QtRedisServer, ScriptsAndErrors)
{
    QtRedis& r = *client;
    // eval takes the script, the number of keys, the keys and then the arguments. A string result
    // comes back as a QVariant string.
    EXPECT_EQ(
        r.eval(QStringLiteral("return KEYS[1] .. ARGV[1]"), 1, {QStringLiteral("k")}, {QStringLiteral("v")}),
        QVariant(QStringLiteral("kv")));
    const QString sha = r.scriptload(QStringLiteral("return 42"));
    EXPECT_EQ(sha.size(), 40);
    EXPECT_TRUE(r.scriptexists(sha));
    EXPECT_EQ(r.evalsha(sha, 0).toLongLong(), 42);
    EXPECT_TRUE(r.scriptflush());
    EXPECT_FALSE(r.scriptexists(sha));
    EXPECT_FALSE(r.scriptkill()); // nothing running: an error reply
    // auth is false against this test server.
    EXPECT_FALSE(r.auth(QStringLiteral("secret")));

    // command takes one line of text. An unknown command gives an error reply carrying the
    // server's message.
    const QtRedis::Reply wrong = r.command(QStringLiteral("NOSUCHCOMMAND a"));
    EXPECT_EQ(wrong.type, QStringLiteral("error"));
    EXPECT_TRUE(wrong.value.toString().startsWith(QStringLiteral("ERR unknown command")));
    // An unclosed quote gives an error reply.
    const QtRedis::Reply open = r.command(QStringLiteral("SET k \"open"));
    EXPECT_EQ(open.type, QStringLiteral("error"));
    // The text form with quotes, and the connection still in step after the errors.
    EXPECT_EQ(r.command(QStringLiteral("SET k \"a b\"")).value, QVariant(QStringLiteral("OK")));
    EXPECT_EQ(r.command(QStringLiteral("GET k")).value, QVariant(QStringLiteral("a b")));
    EXPECT_EQ(r.command(QStringLiteral("STRLEN k")).value, QVariant(qlonglong(3)));
    // responseData holds the type and then the value text of the last reply.
    EXPECT_EQ(r.responseData, (QStringList{"integer", "3"}));
}

TEST_F(QtRedisServer, PublishReachesChannelAndPatternSubscribers)
{
    // Pub/sub events arrive on a second connection of their own, and they are spied on before
    // subscribing.
    QtRedis listener(QStringLiteral("127.0.0.1"), server.port());
    ASSERT_TRUE(listener.openConnection());
    QSignalSpy events(&listener, &QtRedis::returnData);
    ASSERT_TRUE(listener.subscribe(QStringLiteral("udp.events")));
    ASSERT_TRUE(listener.psubscribe(QStringLiteral("sensor.*")));
    // The subscriptions are in place once the server counts them.
    ASSERT_TRUE(processUntil([&] {
        return client->command(QStringLiteral("PUBSUB NUMPAT")).value.toLongLong() == 1 &&
               client->command(QStringLiteral("PUBSUB NUMSUB udp.events")).value.toStringList().value(1) ==
                   QLatin1String("1");
    }));
    ASSERT_TRUE(client->publish(QStringLiteral("udp.events"), QStringLiteral("paired DP9999")));
    ASSERT_TRUE(client->publish(QStringLiteral("sensor.rv2"), QStringLiteral("up")));
    // "other" matches neither the channel nor the pattern.
    ASSERT_TRUE(client->publish(QStringLiteral("other"), QStringLiteral("not heard")));
    ASSERT_TRUE(processUntil([&] { return events.count() >= 2; }));
    // The short extra wait lets a stray third event show up before the count is checked.
    processFor(50);
    ASSERT_EQ(events.count(), 2);
    // Each event carries a Reply as its first argument. "message" comes from a channel
    // subscription with an empty pattern, and "pmessage" comes with the pattern that matched.
    const auto first = events.at(0).at(0).value<QtRedis::Reply>();
    EXPECT_EQ(first.message, QStringLiteral("message"));
    EXPECT_EQ(first.channel, QStringLiteral("udp.events"));
    EXPECT_EQ(first.value, QVariant(QStringLiteral("paired DP9999")));
    EXPECT_TRUE(first.pattern.isEmpty());
    const auto second = events.at(1).at(0).value<QtRedis::Reply>();
    EXPECT_EQ(second.message, QStringLiteral("pmessage"));
    EXPECT_EQ(second.pattern, QStringLiteral("sensor.*"));
    EXPECT_EQ(second.channel, QStringLiteral("sensor.rv2"));
    EXPECT_EQ(second.value, QVariant(QStringLiteral("up")));
    // Published replies were counted: the next command still gets its own reply.
    EXPECT_EQ(client->command(QStringLiteral("ECHO inorder")).value, QVariant(QStringLiteral("inorder")));
}

TEST_F(QtRedisServer, AServerThatGoesAwayGivesErrorsAndOneThatComesBackIsUsedAgain)
{
    QtRedis listener(QStringLiteral("127.0.0.1"), server.port());
    ASSERT_TRUE(listener.openConnection());
    QSignalSpy events(&listener, &QtRedis::returnData);
    listener.psubscribe(QStringLiteral("udp.*"));
    client->set(QStringLiteral("k"), QStringLiteral("v"));

    // The client reports the loss once, and then answers commands with "ERR not connected".
    QSignalSpy gone(client.get(), &QtRedis::disconnected);
    server.stop();
    ASSERT_TRUE(processUntil([&] { return gone.count() == 1; }));
    const QtRedis::Reply lost = client->command(QStringLiteral("GET k"));
    EXPECT_EQ(lost.type, QStringLiteral("error"));
    EXPECT_EQ(lost.value, QVariant(QStringLiteral("ERR not connected")));
    // A shorter time-out keeps the failing reconnect short.
    client->setTimeoutMs(500);
    EXPECT_FALSE(client->openConnection());

    // The server restarts on the same port, so both clients can use their host and port again.
    ASSERT_TRUE(server.start(server.port())) << server.output().constData();
    ASSERT_TRUE(client->openConnection());
    // The listener is reopened only after it has seen its old socket close.
    ASSERT_TRUE(processUntil([&] { return !listener.isConnected(); }));
    ASSERT_TRUE(listener.openConnection());
    EXPECT_EQ(client->get(QStringLiteral("k")), QStringLiteral("NULL")); // a fresh server, nothing saved
    EXPECT_TRUE(client->set(QStringLiteral("k"), QStringLiteral("again")));
    // The pattern subscription was taken up again by the reconnect.
    ASSERT_TRUE(processUntil(
        [&] { return client->command(QStringLiteral("PUBSUB NUMPAT")).value.toLongLong() == 1; }));
    client->publish(QStringLiteral("udp.x"), QStringLiteral("back"));
    ASSERT_TRUE(processUntil([&] { return events.count() == 1; }));
    EXPECT_EQ(events.at(0).at(0).value<QtRedis::Reply>().value, QVariant(QStringLiteral("back")));
}

// A local server that answers every command with the given bytes (nothing when empty).
class FakeServer
{
public:
    explicit FakeServer(QByteArray answer) : m_answer(std::move(answer))
    {
        // Port 0 lets the system choose, and port() reports the result.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = m_server.nextPendingConnection();
            // Using the socket as the context ties the handler to it. Whatever was read is thrown
            // away, and the answer is written again for each read.
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                s->readAll();
                if (!m_answer.isEmpty())
                    s->write(m_answer);
            });
        });
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
    QByteArray m_answer;
};

struct FakeRow
{
    const char* name;
    QByteArray answer;
    const char* error; // start of the error text
};

// GoogleTest prints a row by its name instead of its raw bytes.
void PrintTo(const FakeRow& row, std::ostream* os)
{
    *os << row.name;
}

class QtRedisFake : public ::testing::TestWithParam<FakeRow>
{
};

TEST_P(QtRedisFake, AnUnusableReplyIsAnErrorValueNeverAHang)
{
    FakeServer fake(GetParam().answer);
    QtRedis client(QStringLiteral("127.0.0.1"), fake.port());
    // A 300 ms time-out and a 4096-byte limit keep each bad row short.
    client.setTimeoutMs(300);
    client.setMaxReplyBytes(4096);
    ASSERT_TRUE(client.openConnection());
    const QtRedis::Reply reply = client.command(QStringLiteral("GET k"));
    EXPECT_EQ(reply.type, QStringLiteral("error"));
    EXPECT_TRUE(reply.value.toString().startsWith(QString::fromUtf8(GetParam().error)))
        << reply.value.toString().toStdString();
}

// "$10" promises ten bytes but only three arrive, so the wait runs out. "%" is not a known reply
// type. The one billion byte bulk goes past the limit at its header. The 5000 bytes without a line
// end are longer than the limit.
INSTANTIATE_TEST_SUITE_P(
    Rows, QtRedisFake,
    ::testing::Values(FakeRow{"silent_server_times_out", "", "ERR no reply in time"},
                      FakeRow{"cut_reply_times_out", "$10\r\nabc", "ERR no reply in time"},
                      FakeRow{"malformed_reply", "%garbage\r\n", "ERR unknown reply type"},
                      FakeRow{"reply_larger_than_allowed", "$1000000000\r\n", "ERR bulk of 1000000000 bytes"},
                      FakeRow{"endless_line", "+" + QByteArray(5000, 'x'), "ERR reply line longer"}),
    [](const auto& row) { return std::string(row.param.name); });

// The reply wait is measured on Clock, not in real time.
TEST(QtRedisTimeout, TheWaitForAReplyRunsOnTheUnitsClock)
{
    FakeServer silent(QByteArray{});
    QtRedis client(QStringLiteral("127.0.0.1"), silent.port());
    ASSERT_TRUE(client.openConnection());
    Clock::setFixedMs(1'000'000);
    // While the command waits, the clock is moved on past its time-out in one step.
    QTimer::singleShot(20, [] { Clock::advanceMs(QtRedis::DefaultTimeoutMs); });
    const QtRedis::Reply reply = client.command(QStringLiteral("GET k"));
    // The clock is released right after the command, before the checks.
    Clock::setFixedMs(-1);
    EXPECT_EQ(reply.value, QVariant(QStringLiteral("ERR no reply in time")));
}

TEST(QtRedisOffline, NoServerMeansNoConnectionAndErrorReplies)
{
    // freePort gives a port that nothing listens on. Unlike the "NULL" of a missing key, a get
    // without a connection comes back empty.
    QtRedis client(QStringLiteral("127.0.0.1"), RedisServer::freePort());
    client.setTimeoutMs(1000);
    EXPECT_FALSE(client.openConnection());
    EXPECT_EQ(client.command(QStringLiteral("PING")).type, QStringLiteral("error"));
    EXPECT_FALSE(client.publish(QStringLiteral("c"), QStringLiteral("m")));
    EXPECT_TRUE(client.get(QStringLiteral("k")).isEmpty());
}

} // namespace
