// Handing an owned sentence to the one receiver of a signal: delivered whole to one receiver,
// deleted when nobody listens, and a second receiver stops a debug build.
#include "handover.h"
#include "msgvbw.h"

#include <gtest/gtest.h>

namespace {

class Source : public QObject
{
    Q_OBJECT
public:
    // Returns whether a receiver took the message. On false, handOver has already deleted it, as
    // the first test checks.
    bool send(std::unique_ptr<NmeaMessage> message)
    {
        return handover::handOver(this, &Source::sigSentence, std::move(message));
    }
    // handOverWith gets the signal whose receivers are checked and a callback that emits it with
    // the raw pointer. That lets extra arguments, here the source tag, travel with the message.
    bool sendTagged(std::unique_ptr<NmeaMessage> message)
    {
        return handover::handOverWith(this, &Source::sigTagged, std::move(message), [this](NmeaMessage* m) {
            emit sigTagged(QStringLiteral("VD0101"), m);
        });
    }
signals:
    void sigSentence(NmeaMessage* message);
    void sigTagged(const QString& source, NmeaMessage* message);
};

// A sentence that says when it is deleted.
class Watched : public MsgVBW
{
public:
    // The flag belongs to the test and must outlive this object, since the destructor writes to
    // it.
    explicit Watched(bool* deleted) : m_deleted(deleted) {}
    ~Watched() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

TEST(HandOver, WithNobodyListeningTheSentenceIsDeletedHere)
{
    Source source;
    bool deleted = false;
    EXPECT_FALSE(source.send(std::make_unique<Watched>(&deleted)));
    EXPECT_TRUE(deleted);
}

TEST(HandOver, TheOneReceiverGetsTheSentenceAndOwnsIt)
{
    Source source;
    bool deleted = false;
    std::unique_ptr<NmeaMessage> received;
    // The receiver takes ownership by putting the raw pointer into its own unique_ptr.
    QObject::connect(&source, &Source::sigSentence, [&](NmeaMessage* m) { received.reset(m); });
    EXPECT_TRUE(source.send(std::make_unique<Watched>(&deleted)));
    // With a receiver connected, handOver does not delete the message; deletion waits for the
    // receiver's reset below.
    EXPECT_FALSE(deleted);
    ASSERT_TRUE(received);
    received.reset();
    EXPECT_TRUE(deleted);
}

TEST(HandOver, ExtraArgumentsTravelWithTheSentence)
{
    Source source;
    QString from;
    std::unique_ptr<NmeaMessage> received;
    QObject::connect(&source, &Source::sigTagged, [&](const QString& s, NmeaMessage* m) {
        from = s;
        received.reset(m);
    });
    EXPECT_TRUE(source.sendTagged(std::make_unique<MsgVBW>()));
    EXPECT_EQ(from, QStringLiteral("VD0101"));
    EXPECT_TRUE(received);
}

#ifndef QT_NO_DEBUG
TEST(HandOverDeathTest, ASecondReceiverStopsADebugBuild)
{
    Source source;
    // Two connections to one signal: in a debug build handOver must die with a message containing
    // exactly one receiver.
    QObject::connect(&source, &Source::sigSentence, [](NmeaMessage* m) { delete m; });
    QObject::connect(&source, &Source::sigSentence, [](NmeaMessage* m) { delete m; });
    EXPECT_DEATH(source.send(std::make_unique<MsgVBW>()), "exactly one receiver");
}
#endif

} // namespace

#include "test_handover.moc"
