// Building the unit's text datagrams: tag texts, line layout, counters and groups.
#include "msgmtw.h"
#include "msgvbw.h"
#include "sentencesettings.h"
#include "udpmulticastcreator.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Each row pairs a tag's built text with the text expected, under a name that labels the row.
struct TagCase
{
    // Serves as both the printed parameter and the generated test name, so it must stay a valid
    // identifier: letters, digits and underscores.
    const char* name;
    // Built while the static TAGS array is initialised, before any test runs, so it cannot rely on
    // fixture setup.
    QString buffer;
    const char* expected;
};

// Makes gtest print only the row name on a failure instead of dumping the struct's bytes.
void PrintTo(const TagCase& c, std::ostream* os)
{
    *os << c.name;
}

// Numbers are zero-padded to the field width: source 1 becomes II0001 and counter 7 becomes 007.
// The group tag is written as index-total-identifier with no padding.
const TagCase TAGS[] = {
    {"source_from_ready_sfi", UdpSourceTag(QStringLiteral("VD0001")).getBuffer(), "s:VD0001"},
    {"source_number_zero_padded", UdpSourceTag(QStringLiteral("II"), 1).getBuffer(), "s:II0001"},
    {"destination_number_zero_padded", UdpDestinationTag(QStringLiteral("VD"), 42).getBuffer(), "d:VD0042"},
    {"counter_three_digits", UdpCounterTag(7).getBuffer(), "n:007"},
    {"counter_largest", UdpCounterTag(999).getBuffer(), "n:999"},
    {"group_without_leading_zeros", UdpGroupTag(2, 3, 15).getBuffer(), "g:2-3-15"},
};

class TagText : public ::testing::TestWithParam<TagCase>
{
};

TEST_P(TagText, IsWrittenAsTheReceiverReadsIt)
{
    EXPECT_EQ(GetParam().buffer, QLatin1String(GetParam().expected));
}

// The lambda turns each row name into the test's suffix, e.g.
// Tags/TagText.IsWrittenAsTheReceiverReadsIt/counter_largest.
INSTANTIATE_TEST_SUITE_P(Tags, TagText, ::testing::ValuesIn(TAGS),
                         [](const auto& row) { return std::string(row.param.name); });

// Sentences of a test: the lines do not own them.
class Creator : public ::testing::Test
{
protected:
    // Resetting the counters starts every test at line counter 0 and group identifier 1, which the
    // expected buffers below depend on.
    void SetUp() override
    {
        SentenceSettings::reset();
        UdpMulticastCreator::setSourceSFI(QStringLiteral("VD0001"));
        UdpMulticastCreator::resetCounters();
    }
    void TearDown() override
    {
        SentenceSettings::reset();
        // Hands the creator an empty source function, so a later test does not inherit one.
        UdpMulticastCreator::setSourceSfiSource({});
        UdpMulticastCreator::resetCounters();
    }

    // The fixture's vector owns the sentence, and the returned pointer stays valid even if the
    // vector grows, because the pointee itself never moves.
    NmeaMessage* mtw(float celsius)
    {
        sentences.push_back(std::make_unique<MsgMTW>(celsius, QStringLiteral("C")));
        return sentences.back().get();
    }

    std::vector<std::unique_ptr<NmeaMessage>> sentences;
};

TEST_F(Creator, SingleLineCarriesSourceAndCounterAroundTheSentence)
{
    std::unique_ptr<UdpMulticastSingleMsg> line(UdpMulticastCreator::createSingleMsg(mtw(12.5f)));
    // The tag block is source then counter, with its own checksum after '*', and it is followed by
    // the unchanged sentence. The first line after a reset takes counter 000.
    EXPECT_EQ(line->getBuffer(), QLatin1String("\\s:VD0001,n:000*12\\$VDMTW,12.5,C*07\r\n"));
    EXPECT_EQ(line->getSourceSfi(), QLatin1String("VD0001"));
    EXPECT_EQ(line->getUdpDestinationTag(), nullptr);
    EXPECT_EQ(line->getUdpGroupTag(), nullptr);
}

TEST_F(Creator, DatagramIsHeaderAndZeroByteThenTheLine)
{
    std::unique_ptr<UdpMulticastSingleMsg> line(UdpMulticastCreator::createSingleMsg(mtw(12.5f)));
    const QByteArray datagram = line->getCompletMsgArray();
    // The six-byte header is UdPbC plus a zero byte.
    EXPECT_EQ(datagram, QByteArray("UdPbC\0", 6) + QByteArray("\\s:VD0001,n:000*12\\$VDMTW,12.5,C*07\r\n"));
    EXPECT_EQ(UdpMulticastCreator::getMulticastPrefixHeader().size(), 6);
}

TEST_F(Creator, AddressedLineWritesDestinationBeforeCounter)
{
    std::unique_ptr<UdpMulticastSingleMsg> line(
        UdpMulticastCreator::createSingleMsg(mtw(12.5f), new UdpDestinationTag(QStringLiteral("II0001"))));
    // The destination tag goes between source and counter, and adding it changes the tag-block
    // checksum from 12 to 61.
    EXPECT_EQ(line->getBuffer(), QLatin1String("\\s:VD0001,d:II0001,n:000*61\\$VDMTW,12.5,C*07\r\n"));
}

TEST_F(Creator, SourceFollowsTheIdentifierHandedIn)
{
    UdpMulticastCreator::setSourceSFI(QStringLiteral("VD0042"));
    EXPECT_EQ(UdpMulticastCreator::getSourceSFI(), QLatin1String("VD0042"));
    std::unique_ptr<UdpMulticastSingleMsg> line(UdpMulticastCreator::createSingleMsg(mtw(1.0f)));
    EXPECT_EQ(line->getSourceSfi(), QLatin1String("VD0042"));
}

TEST_F(Creator, LineCounterWrapsFrom999ToZero)
{
    // 999 increments from 0 leave the counter at 999. The next line takes 999 and the one after
    // wraps to 000, so each line uses the current value and then advances it.
    for (int i = 0; i < 999; ++i)
        UdpMulticastCreator::increaseMsgCounter();
    std::unique_ptr<UdpMulticastSingleMsg> last(UdpMulticastCreator::createSingleMsg(mtw(1.0f)));
    std::unique_ptr<UdpMulticastSingleMsg> next(UdpMulticastCreator::createSingleMsg(mtw(1.0f)));
    EXPECT_EQ(last->getUdpCounterTag().getBuffer(), QLatin1String("n:999"));
    EXPECT_EQ(next->getUdpCounterTag().getBuffer(), QLatin1String("n:000"));
}

TEST_F(Creator, GroupIdentifierWrapsFrom99ToOne)
{
    // 98 increments from 1 give 99. The group after that wraps to 1, never 0.
    for (int i = 0; i < 98; ++i)
        UdpMulticastCreator::increaseGropIdCounter();
    std::unique_ptr<UdpMulticastGroupMsg> last(UdpMulticastCreator::createGroupMessage({mtw(1.0f)}));
    std::unique_ptr<UdpMulticastGroupMsg> next(UdpMulticastCreator::createGroupMessage({mtw(1.0f)}));
    EXPECT_EQ(last->getMsgsList().at(0)->getUdpGroupTag()->getGroupID(), 99);
    EXPECT_EQ(next->getMsgsList().at(0)->getUdpGroupTag()->getGroupID(), 1);
}

TEST_F(Creator, ThreeSentenceGroupNumbersItsLinesUnderOneIdentifier)
{
    // Identifier 2 goes to the group, while the single line before it takes counter 000. That
    // leaves the group's lines at 001 to 003, and afterwards the counters read 3 and 4.
    UdpMulticastCreator::increaseGropIdCounter(); // identifier 2
    std::unique_ptr<UdpMulticastSingleMsg> before(UdpMulticastCreator::createSingleMsg(mtw(1.0f)));
    std::unique_ptr<UdpMulticastGroupMsg> group(
        UdpMulticastCreator::createGroupMessageNoDest({mtw(1.0f), mtw(2.0f), mtw(3.0f)}));

    EXPECT_EQ(group->getBuffer(), QLatin1String("\\g:1-3-2,s:VD0001,n:001*52\\$VDMTW,1.0,C*30\r\n"
                                                "\\g:2-3-2,s:VD0001,n:002*52\\$VDMTW,2.0,C*33\r\n"
                                                "\\g:3-3-2,s:VD0001,n:003*52\\$VDMTW,3.0,C*32\r\n"));
    EXPECT_TRUE(group->isValid());
    EXPECT_EQ(group->getNmeaMessages().size(), 3);
    EXPECT_EQ(UdpMulticastCreator::getGroupIdCounter(), 3);
    EXPECT_EQ(UdpMulticastCreator::getMsgCounter(), 4);
}

TEST_F(Creator, AddressedGroupGivesEveryLineItsOwnDestinationTag)
{
    // The group's lines must each hold a separate copy of this tag, which the distinct pointers
    // checked below confirm.
    auto* destination = new UdpDestinationTag(QStringLiteral("II0001"));
    std::unique_ptr<UdpMulticastGroupMsg> group(
        UdpMulticastCreator::createGroupMessage({mtw(1.0f), mtw(2.0f)}, destination));
    ASSERT_EQ(group->size(), 2);
    const UdpDestinationTag* first = group->getMsgsList().at(0)->getUdpDestinationTag();
    const UdpDestinationTag* second = group->getMsgsList().at(1)->getUdpDestinationTag();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getTag(), QLatin1String("II0001"));
    EXPECT_EQ(second->getTag(), QLatin1String("II0001"));
    // The second line has index 2 of 2 under identifier 1, and counter 001 because the first line
    // took 000.
    EXPECT_TRUE(group->getMsgsList().at(1)->getBuffer().startsWith(
        QLatin1String("\\g:2-2-1,s:VD0001,d:II0001,n:001*")));
}

TEST_F(Creator, DatagramOfAGroupIsOneHeaderThenAllLines)
{
    std::unique_ptr<UdpMulticastGroupMsg> group(
        UdpMulticastCreator::createGroupMessage({mtw(1.0f), mtw(2.0f)}));
    const QByteArray datagram = group->getCompletMsgArray();
    EXPECT_EQ(datagram, UdpMulticastCreator::getMulticastPrefixHeader() + group->getBuffer().toLatin1());
    // Only one header is written for the whole group, not one per line.
    EXPECT_EQ(datagram.count(QByteArray("UdPbC")), 1);
}

TEST_F(Creator, EmptyListGivesEmptyDatagramWithoutUsingAnIdentifier)
{
    std::unique_ptr<UdpMulticastGroupMsg> group(UdpMulticastCreator::createGroupMessage({}));
    EXPECT_EQ(group->size(), 0);
    // The counters are unchanged, so an empty list uses neither a group identifier nor a line
    // counter value.
    EXPECT_EQ(UdpMulticastCreator::getGroupIdCounter(), 1);
    EXPECT_EQ(UdpMulticastCreator::getMsgCounter(), 0);
}

TEST_F(Creator, DeletingTheGroupLeavesTheSentencesToTheirOwner)
{
    // This sentence is not in the fixture's vector, so the group below has to free it.
    auto* sentence = new MsgMTW(4.0f, QStringLiteral("C"));
    {
        std::unique_ptr<UdpMulticastGroupMsg> group(UdpMulticastCreator::createGroupMessage({sentence}));
    }
    // Still alive: the group did not take it.
    EXPECT_EQ(sentence->getMsgBuffer(), QLatin1String("$VDMTW,4.0,C*35\r\n"));
    std::unique_ptr<UdpMulticastGroupMsg> again(
        UdpMulticastCreator::createGroupMessage({sentence, sentence}));
    // The same pointer sits on two lines, so it must be deleted once, and the group's sentence
    // list is left empty afterwards.
    again->deleteNmeaMessages(); // one sentence on two lines is deleted once
    EXPECT_TRUE(again->getNmeaMessages().isEmpty());
}

} // namespace
