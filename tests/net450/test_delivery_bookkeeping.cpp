// Pairing and acknowledgement bookkeeping of the delivery, and the stack of sentences that
// wait for their acknowledgement.
#include "clock.h"
#include "msgalrs.h"
#include "msgddc.h"
#include "msgicm.h"
#include "msgidm.h"
#include "msgsackedstatus.h"
#include "msgssendingstack.h"
#include "rows.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Rows print as their names (see rows.h).
using ::PrintTo;

// An ICM that notes when it is deleted, to see what the stack gives up.
class WatchedICM : public MsgICM
{
public:
    // The flag must outlive the object, because the destructor writes through it.
    WatchedICM(int command, bool* gone) : MsgICM(command, {1}), m_gone(gone) {}
    ~WatchedICM() override { *m_gone = true; }

private:
    bool* m_gone;
};

const QString Display1 = QStringLiteral("VD0001");
const QString Display2 = QStringLiteral("VD0002");
const QString Mac1 = QStringLiteral("00:1E:C0:00:00:01");
const QString Mac2 = QStringLiteral("00:1E:C0:00:00:02");

class AckedStatusTest : public ::testing::Test
{
protected:
    AckedStatusTest()
    {
        // A fixed clock makes the expiry checks exact to the millisecond. The destructor lets it
        // run again.
        Clock::setFixedMs(1'700'000'000'000);
        // Only these three types wait for acknowledgements; every other type counts as
        // acknowledged.
        for (const char* type : {"ICM25", "ALRS", "DDC"})
            status.addAckRequiredType(QLatin1String(type));
    }
    ~AckedStatusTest() override { Clock::setFixedMs(-1); }

    void pairBoth()
    {
        ASSERT_TRUE(status.addPairedDevice(Display1, Mac1));
        ASSERT_TRUE(status.addPairedDevice(Display2, Mac2));
    }

    MsgsAckedStatus status;
};

TEST_F(AckedStatusTest, ARepeatedRegistrationIsIgnored)
{
    status.addAckRequiredType(QStringLiteral("ICM25"));
    // Types keep their registration order, and a repeated registration adds no second entry.
    EXPECT_EQ(status.getAckRequiredTypes(), QStringList({"ICM25", "ALRS", "DDC"}));
}

TEST_F(AckedStatusTest, ATypeIsAcknowledgedOnlyWhenEveryPairedDisplayHasAcknowledgedIt)
{
    pairBoth();
    // Starts a new wait on this type from every display paired at this moment.
    status.resetMsgAcked(QStringLiteral("ICM25"));
    EXPECT_FALSE(status.getMessageAcked(QStringLiteral("ICM25")));

    status.ackMsg(QStringLiteral("ICM25"), Display1);
    EXPECT_FALSE(status.getMessageAcked(QStringLiteral("ICM25")));
    EXPECT_TRUE(status.getMessageAckedBy(QStringLiteral("ICM25"), Display1));

    // Acknowledgements from a display that is not paired are ignored.
    status.ackMsg(QStringLiteral("ICM25"), QStringLiteral("VD0099"));
    EXPECT_FALSE(status.getMessageAcked(QStringLiteral("ICM25")))
        << "a stranger's acknowledgement counts for nothing";

    status.ackMsg(QStringLiteral("ICM25"), Display2);
    EXPECT_TRUE(status.getMessageAcked(QStringLiteral("ICM25")));
    // ALRS was never reset, so it is still acknowledged.
    EXPECT_TRUE(status.getMessageAcked(QStringLiteral("ALRS"))) << "untouched types stay acknowledged";
}

TEST_F(AckedStatusTest, TypesThatNeedNoAcknowledgementAlwaysCountAsAcknowledged)
{
    pairBoth();
    // ICM19 was never registered, so resetting it starts no wait.
    status.resetMsgAcked(QStringLiteral("ICM19"));
    status.ackMsg(QStringLiteral("ICM19"), Display1);
    EXPECT_TRUE(status.getMessageAcked(QStringLiteral("ICM19")));
    EXPECT_TRUE(status.getMessageAcked(QStringLiteral("ICM")));
}

TEST_F(AckedStatusTest, AListOfTypesIsAcknowledgedTypeByType)
{
    ASSERT_TRUE(status.addPairedDevice(Display1, Mac1));
    status.resetMsgAcked(QStringLiteral("ALRS"));
    status.resetMsgAcked(QStringLiteral("DDC"));
    // Each type in the list is acknowledged on its own. VBW is not registered and is ignored.
    status.ackMsgList({QStringLiteral("VBW"), QStringLiteral("ALRS"), QStringLiteral("DDC")}, Display1);
    EXPECT_TRUE(status.getMessageAcked(QStringLiteral("ALRS")));
    EXPECT_TRUE(status.getMessageAcked(QStringLiteral("DDC")));
}

TEST_F(AckedStatusTest, ADisplayPairedLaterDoesNotHoldUpWhatWasSentBefore)
{
    ASSERT_TRUE(status.addPairedDevice(Display1, Mac1));
    status.resetMsgAcked(QStringLiteral("ALRS"));
    // Display 2 is paired after the reset, so the ALRS wait asks nothing of it.
    ASSERT_TRUE(status.addPairedDevice(Display2, Mac2));
    status.ackMsg(QStringLiteral("ALRS"), Display1);
    EXPECT_TRUE(status.getMessageAcked(QStringLiteral("ALRS")));
}

TEST_F(AckedStatusTest, ExpiryComesOnlyAfterMoreThanFiveSeconds)
{
    status.resetMsgAcked(QStringLiteral("DDC"));
    const int number = status.getTypeNumber(QStringLiteral("DDC"));
    // 5000 ms is not yet past the expiry time.
    Clock::advanceMs(5000);
    EXPECT_FALSE(status.isExpired(number));
    Clock::advanceMs(1);
    EXPECT_TRUE(status.isExpired(number));
    // A type number that was never registered never expires.
    EXPECT_FALSE(status.isExpired(99));
}

TEST_F(AckedStatusTest, ASecondPairingOfAnSfiKeepsTheFirstMacAddress)
{
    ASSERT_TRUE(status.addPairedDevice(Display1, Mac1));
    // The call still reports success, but the first MAC address stays.
    EXPECT_TRUE(status.addPairedDevice(Display1, Mac2));
    EXPECT_EQ(status.getPairedDevices(), QStringList({Display1}));
    EXPECT_TRUE(status.isPaired(Display1, Mac1));
    EXPECT_FALSE(status.isPaired(Display1, Mac2));
    EXPECT_FALSE(status.isPaired(Display2, Mac1));
}

TEST_F(AckedStatusTest, ADisplayIsDroppedAfterMoreThanSixtySecondsOfSilence)
{
    pairBoth();
    // The counters of both displays rise by 59. Display 2's counter is then reset to 0.
    status.increaseDisconnectCounters(59);
    status.resetDisconnectCounter(Display2);
    status.increaseDisconnectCounters(1);
    // Display 1 is still paired at 60.
    EXPECT_EQ(status.getDisconnectCounter(Display1), 60);
    EXPECT_TRUE(status.isDevicePaired(Display1));
    status.increaseDisconnectCounters(1);
    EXPECT_FALSE(status.isDevicePaired(Display1));
    // At 61 display 1 is removed, and the counter of a display that is no longer paired reads -1.
    EXPECT_EQ(status.getDisconnectCounter(Display1), -1);
    // Display 2 has risen only by 1 + 1 since its reset.
    EXPECT_EQ(status.getDisconnectCounter(Display2), 2);
}

TEST_F(AckedStatusTest, RemovingADisplayForgetsItsAcknowledgements)
{
    pairBoth();
    status.resetMsgAcked(QStringLiteral("ICM25"));
    status.ackMsg(QStringLiteral("ICM25"), Display1);
    status.removePairedDevice(Display1);
    // Removing a display that is not paired changes nothing.
    status.removePairedDevice(QStringLiteral("VD0099"));
    EXPECT_EQ(status.getPairedDevices(), QStringList({Display2}));
    status.ackMsg(QStringLiteral("ICM25"), Display2);
    // After display 1 is removed, display 2's acknowledgement alone completes the wait.
    EXPECT_TRUE(status.getMessageAcked(QStringLiteral("ICM25")));
}

TEST_F(AckedStatusTest, ThePairingTableIsFullAtItsLimit)
{
    for (int i = 0; i < MsgsAckedStatus::MaxPairedDevices; ++i)
        ASSERT_TRUE(status.addPairedDevice(QStringLiteral("VD%1").arg(i, 4, 10, QLatin1Char('0')), Mac1));
    EXPECT_FALSE(status.addPairedDevice(QStringLiteral("VD9999"), Mac2));
    // Pairing an SFI that is already in the table does not count against the limit.
    EXPECT_TRUE(status.addPairedDevice(QStringLiteral("VD0000"), Mac1))
        << "a paired display is still welcome";
    EXPECT_EQ(status.getPairedDevices().size(), MsgsAckedStatus::MaxPairedDevices);
}

// ---------------------------------------------------------------------------------------

struct FullTypeRow
{
    const char* name;
    std::shared_ptr<NmeaMessage> message;
    const char* fullType;
};

class FullType : public ::testing::TestWithParam<FullTypeRow>
{
};

TEST_P(FullType, IsTheTypeWithTheCommandOfCommandSentences)
{
    // ICM and IDM sentences add their command number to the type, for example ICM25. Other
    // sentences give only their type.
    EXPECT_EQ(msgsSendingStack::getFullType(GetParam().message.get()), QLatin1String(GetParam().fullType));
}

INSTANTIATE_TEST_SUITE_P(
    Sentences, FullType,
    ::testing::Values(
        FullTypeRow{"IcmWithItsCommand", std::make_shared<MsgICM>(25, QList<int>{1}), "ICM25"},
        FullTypeRow{"IdmWithItsCommand", std::make_shared<MsgIDM>(11, QStringList{"a"}), "IDM11"},
        FullTypeRow{"StatusSentenceByItsType", std::make_shared<MsgALRS>(0, "A", 1, "", 0, "", 0), "ALRS"},
        FullTypeRow{"TalkerSentenceByItsType", std::make_shared<MsgDDC>("D", 50, "", "C"), "DDC"}),
    rowName<FullTypeRow>);

TEST(SendingStack, AGroupsFullTypeIsItsMembersFullTypesInOrder)
{
    MsgICM a(25, {1});
    MsgALRS b(0, "A", 1, "", 0, "", 0);
    MsgIDM c(0, {"0", "ICM5"});
    // A group's full type is its members' full types joined in list order: ICM25 + ALRS + IDM0.
    EXPECT_EQ(msgsSendingStack::getListFullType({&a, &b, &c}), QStringLiteral("ICM25ALRSIDM0"));
}

TEST(SendingStack, ASentenceOfAStackedFullTypeTakesThePlaceOfTheOldOne)
{
    bool firstGone = false;
    bool otherGone = false;
    bool secondGone = false;
    {
        msgsSendingStack stack;
        auto* first = new WatchedICM(25, &firstGone);
        auto* other = new WatchedICM(5, &otherGone);
        auto* second = new WatchedICM(25, &secondGone);
        // The stack takes ownership of each sentence it is given.
        stack.addSingleTostack(first);
        stack.addSingleTostack(other);
        stack.addSingleTostack(second);
        // A sentence with a full type already on the stack takes the old sentence's place, and the
        // old one is deleted.
        EXPECT_TRUE(firstGone);
        // `second` sits where `first` was, ahead of `other`.
        EXPECT_EQ(stack.getSingleMsgList(), (QList<NmeaMessage*>{second, other}));

        // Giving the stack the sentence it already holds must not delete it.
        stack.addSingleTostack(second);
        EXPECT_FALSE(secondGone) << "stacking the stacked sentence again keeps it";

        // Removal finds the sentence by full type and deletes it. A second removal finds nothing
        // and returns false.
        EXPECT_TRUE(stack.removeSingle(QStringLiteral("ICM5")));
        EXPECT_TRUE(otherGone);
        EXPECT_FALSE(stack.removeSingle(QStringLiteral("ICM5")));
    }
    // Leaving the scope destroys the stack, and with it the sentences it still holds.
    EXPECT_TRUE(secondGone) << "the stack owns what it holds";
}

TEST(SendingStack, AGroupOfAStackedGroupFullTypeReplacesTheOldMembers)
{
    bool oldGone = false;
    bool newGone = false;
    bool otherGone = false;
    msgsSendingStack stack;
    QList<NmeaMessage*> oldGroup{new WatchedICM(25, &oldGone), new MsgALRS(0, "A", 1, "", 0, "", 0)};
    QList<NmeaMessage*> otherGroup{new WatchedICM(24, &otherGone)};
    QList<NmeaMessage*> newGroup{new WatchedICM(25, &newGone), new MsgALRS(0, "B", 1, "", 0, "", 0)};
    stack.addGroupTostack(oldGroup);
    stack.addGroupTostack(otherGroup);
    // The new group has the same group full type (ICM25ALRS) as the old one, so it takes the old
    // group's place and the old members are deleted.
    stack.addGroupTostack(newGroup);
    EXPECT_TRUE(oldGone);
    EXPECT_EQ(stack.getGroupMsgList(), (QList<QList<NmeaMessage*>>{newGroup, otherGroup}));
    EXPECT_EQ(stack.indexOfGroup(QStringLiteral("ICM25ALRS")), 0);
    // Groups are found only by their whole group full type; one member's type does not match.
    EXPECT_EQ(stack.indexOfGroup(QStringLiteral("ICM25")), -1);

    // Every group matching the predicate is removed and its members are deleted.
    stack.removeGroupsIf([](const QList<NmeaMessage*>& group) { return group.size() == 1; });
    EXPECT_TRUE(otherGone);
    EXPECT_FALSE(newGone);
    EXPECT_EQ(stack.getGroupMsgList().size(), 1);
}

} // namespace
