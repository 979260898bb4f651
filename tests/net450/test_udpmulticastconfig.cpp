// The multicast configuration's identifiers on a real redis-server: defaults written and
// read back, values another client changed, and keys holding nothing usable.
#include "logger.h"
#include "qtredis.h"
#include "redisserver.h"
#include "udpmulticastconfig.h"

#include <gtest/gtest.h>

namespace {

// Each test starts its own redis-server, connects the config to it, and opens a second client to
// read and change keys behind the config's back.
class UdpConfigRedis : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_REDIS_SERVER();
        // The server's output is printed if it fails to start.
        ASSERT_TRUE(server.start()) << server.output().constData();
        ASSERT_TRUE(config.initRedis(QStringLiteral("127.0.0.1"), server.port()));
        other = std::make_unique<QtRedis>(QStringLiteral("127.0.0.1"), server.port());
        ASSERT_TRUE(other->openConnection());
    }

    RedisServer server;
    UdpMulticastConfig config;
    std::unique_ptr<QtRedis> other;
};

TEST_F(UdpConfigRedis, DefaultsAreStoredAsDecimalTextAndReadBack)
{
    // The second client reads the stored values back as strings, so the system ids must be stored
    // as decimal text.
    ASSERT_TRUE(config.createDefault());
    EXPECT_EQ(other->get(QStringLiteral("ThisTalkerId")), QStringLiteral("SA"));
    EXPECT_EQ(other->get(QStringLiteral("ThisSystemId")), QStringLiteral("9999"));
    EXPECT_EQ(other->get(QStringLiteral("PairedTalkerId")), QStringLiteral("DP"));
    EXPECT_EQ(other->get(QStringLiteral("PairedSystemId")), QStringLiteral("9999"));
    EXPECT_EQ(config.getThisTalker(), QStringLiteral("SA"));
    EXPECT_EQ(config.getThisSystemId(), 9999);
    EXPECT_TRUE(
        Logger::instance()->bufferedText().contains(QStringLiteral("UDP Multicast: talker: SA 9999")));
}

TEST_F(UdpConfigRedis, ValuesChangedOnTheServerAreTakenAndUnusableOnesLeaveTheField)
{
    ASSERT_TRUE(config.createDefault());
    other->set(QStringLiteral("ThisTalkerId"), QStringLiteral("VD"));
    other->set(QStringLiteral("ThisSystemId"), QStringLiteral("101"));
    // 70000 is expected to be refused as a system id, so the field keeps 9999.
    other->set(QStringLiteral("PairedSystemId"), QStringLiteral("70000"));
    other->del(QStringLiteral("PairedTalkerId"));
    // Returns false because one key is missing and one is unusable, yet the usable values are
    // still applied.
    EXPECT_FALSE(config.redisRead());
    EXPECT_EQ(config.getThisTalker(), QStringLiteral("VD"));
    EXPECT_EQ(config.getThisSystemId(), 101);
    EXPECT_EQ(config.getPairedTalker(), QStringLiteral("DP"));
    EXPECT_EQ(config.getPairedSystemId(), 9999);
}

TEST(UdpConfigOffline, WithoutAServerNothingIsReadOrSaved)
{
    UdpMulticastConfig config;
    EXPECT_TRUE(config.init());
    EXPECT_FALSE(config.redisRead());
    // Nothing listens on the free port, so the connection fails and there is nothing to save to.
    EXPECT_FALSE(config.initRedis(QStringLiteral("127.0.0.1"), RedisServer::freePort()));
    EXPECT_FALSE(config.createDefault());
}

} // namespace
