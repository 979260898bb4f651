// Reading received text datagrams: tag checks line by line, datagram framing and bounds,
// the error types reported, and the round trip from the unit's own builder.
#include "crc8.h"
#include "errorlogtype.h"
#include "msgicm.h"
#include "msgidm.h"
#include "msgvbw.h"
#include "nmeaparser.h"
#include "sentencesettings.h"
#include "udpmulticastcreator.h"
#include "udpmulticastparser.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Default sentence for tagged() and the exact text the datagram tests expect the parser to keep;
// it ends in CR LF, which the datagram tests rely on to end each line.
const QString MTW = QStringLiteral("$VDMTW,12.5,C*07\r\n");

// A line with the given tag parameters, its correct tag checksum and the sentence.
QString tagged(const QString& parameters, const QString& sentence = MTW)
{
    // Builds backslash, parameters, star, the checksum of the parameters alone, backslash, then
    // the sentence. Because the checksum always matches, rows built with tagged() get past the tag
    // checksum and test the later checks, while raw() rows can carry a deliberately wrong
    // checksum.
    return QLatin1Char('\\') + parameters + QLatin1Char('*') + CRC8::calculateChecksum(parameters) +
           QLatin1Char('\\') + sentence;
}

// Deletes the sentences too: the parser's caller owns them.
struct GroupDeleter
{
    // Frees the sentences first and then the group, because deleteNmeaMessages is called on the
    // group and needs it to still exist.
    void operator()(UdpMulticastGroupMsg* group) const
    {
        group->deleteNmeaMessages();
        delete group;
    }
};
using Group = std::unique_ptr<UdpMulticastGroupMsg, GroupDeleter>;

// Wraps the parser's returned group so the group and its sentences are released when the local
// goes out of scope, even when a failed ASSERT returns early.
Group parse(const QString& text)
{
    return Group(UdpMulticastParser::parseUdpAsciMsg(text));
}

// Gives the group tag's buffer, or an empty string for a line with no group tag, so table rows
// compare against "" instead of testing for a null pointer.
QString groupText(const UdpMulticastSingleMsg& line)
{
    return line.getUdpGroupTag() ? line.getUdpGroupTag()->getBuffer() : QString();
}

// One row of the line table: the text given to parseOneMsg, then the expected return value, status
// and signalled error type, and the source, counter, destination and group text left on the line.
// Empty strings and 0 mean none.
struct LineCase
{
    const char* name;
    QString line;
    bool ok;
    UdpMsgStatus status;
    int error; // type reported, 0 for none
    const char* source;
    // Expected counter; 0 where parsing stopped before the counter was taken.
    int counter;
    const char* destination;
    const char* group;
};

// Makes gtest print a row by its name in failure messages instead of dumping its bytes.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each byte of the literal becomes one character, so backslashes and CR LF reach the parser
// exactly as written.
QString raw(const char* text)
{
    return QString::fromLatin1(text);
}

// The expected fields show how far parsing got: a bad counter or destination still leaves the
// source, and a bad group tag leaves source and counter empty. The last row expects the line to
// pass with no error signalled, so the sentence's own checksum does not change the tag status.
const LineCase LINES[] = {
    {"valid_line", raw("\\s:II0001,n:001*01\\$VDMTW,12.5,C*07\r\n"), true, UDP_MSG_OK, 0, "II0001", 1, "",
     ""},
    {"lower_case_tag_checksum", raw("\\s:II0001,n:001,c:z*0e\\$VDMTW,12.5,C*07\r\n"), true, UDP_MSG_OK, 0,
     "II0001", 1, "", ""},
    {"wrong_tag_checksum", raw("\\s:II0001,n:001*02\\$VDMTW,12.5,C*07\r\n"), false, UDP_ERR_TAG_CRC,
     ERR_TYPE_TAG_CRC, "", 0, "", ""},
    {"star_not_third_from_end", raw("\\s:II0001,n:001*010\\$VDMTW,12.5,C*07\r\n"), false, UDP_ERR_TAG_CRC,
     ERR_TYPE_TAG_CRC, "", 0, "", ""},
    {"tag_without_checksum", raw("\\s:II0001,n:001\\$VDMTW,12.5,C*07\r\n"), false, UDP_ERR_TAG_CRC,
     ERR_TYPE_TAG_CRC, "", 0, "", ""},
    {"no_leading_backslash", raw("s:II0001,n:001*01\\$VDMTW,12.5,C*07\r\n"), false, UDP_ERR_TAG_FORMAT,
     ERR_TYPE_TAG_FRAMING, "", 0, "", ""},
    {"no_closing_backslash", raw("\\s:II0001,n:001*01$VDMTW,12.5,C*07\r\n"), false, UDP_ERR_TAG_FORMAT,
     ERR_TYPE_TAG_FRAMING, "", 0, "", ""},
    {"five_character_source", tagged(raw("s:II001,n:001")), false, UDP_ERR_SRC_FORMAT, ERR_TYPE_TAG_SYNTAX,
     "", 0, "", ""},
    {"seven_character_source", tagged(raw("s:II00001,n:001")), false, UDP_ERR_SRC_FORMAT, ERR_TYPE_TAG_SYNTAX,
     "", 0, "", ""},
    {"missing_source", tagged(raw("n:001")), false, UDP_MISS_SOURCE, ERR_TYPE_TAG_SYNTAX, "", 0, "", ""},
    {"source_key_inside_another_value", tagged(raw("t:xs:II0002,n:001")), false, UDP_MISS_SOURCE,
     ERR_TYPE_TAG_SYNTAX, "", 0, "", ""},
    {"two_digit_counter", tagged(raw("s:II0001,n:01")), false, UDP_ERR_COUNT_FORMAT, ERR_TYPE_TAG_SYNTAX,
     "II0001", 0, "", ""},
    {"four_digit_counter", tagged(raw("s:II0001,n:1000")), false, UDP_ERR_COUNT_FORMAT, ERR_TYPE_TAG_SYNTAX,
     "II0001", 0, "", ""},
    {"signed_counter", tagged(raw("s:II0001,n:+12")), false, UDP_ERR_COUNT_FORMAT, ERR_TYPE_TAG_SYNTAX,
     "II0001", 0, "", ""},
    {"space_padded_counter", tagged(raw("s:II0001,n: 12")), false, UDP_ERR_COUNT_FORMAT, ERR_TYPE_TAG_SYNTAX,
     "II0001", 0, "", ""},
    {"missing_counter", tagged(raw("s:II0001")), false, UDP_ERR_MISS_COUNTER, ERR_TYPE_TAG_SYNTAX, "II0001",
     0, "", ""},
    {"addressed_line", tagged(raw("s:II0001,d:VD0001,n:999")), true, UDP_MSG_OK, 0, "II0001", 999, "VD0001",
     ""},
    {"five_character_destination", tagged(raw("s:II0001,d:VD001,n:001")), false, UDP_ERR_DEST_FORMAT,
     ERR_TYPE_TAG_SYNTAX, "II0001", 1, "", ""},
    {"parameters_in_any_order", tagged(raw("n:005,d:VD0001,s:II0001,g:2-2-7")), true, UDP_MSG_OK, 0, "II0001",
     5, "VD0001", "g:2-2-7"},
    {"unknown_parameter_ignored", tagged(raw("c:123456,s:II0001,n:001")), true, UDP_MSG_OK, 0, "II0001", 1,
     "", ""},
    {"grouped_line", tagged(raw("g:3-3-17,s:II0001,n:002")), true, UDP_MSG_OK, 0, "II0001", 2, "",
     "g:3-3-17"},
    {"group_largest_numbers", tagged(raw("g:65535-65535-65535,s:II0001,n:002")), true, UDP_MSG_OK, 0,
     "II0001", 2, "", "g:65535-65535-65535"},
    {"group_index_zero", tagged(raw("g:0-3-1,s:II0001,n:001")), false, UDP_ERR_GROUP_FORMAT,
     ERR_TYPE_TAG_SYNTAX, "", 0, "", ""},
    {"group_index_above_total", tagged(raw("g:4-3-1,s:II0001,n:001")), false, UDP_ERR_GROUP_FORMAT,
     ERR_TYPE_TAG_SYNTAX, "", 0, "", ""},
    {"group_of_two_numbers", tagged(raw("g:1-3,s:II0001,n:001")), false, UDP_ERR_GROUP_FORMAT,
     ERR_TYPE_TAG_SYNTAX, "", 0, "", ""},
    {"group_of_four_numbers", tagged(raw("g:1-3-1-1,s:II0001,n:001")), false, UDP_ERR_GROUP_FORMAT,
     ERR_TYPE_TAG_SYNTAX, "", 0, "", ""},
    {"group_number_not_decimal", tagged(raw("g:1-+3-1,s:II0001,n:001")), false, UDP_ERR_GROUP_FORMAT,
     ERR_TYPE_TAG_SYNTAX, "", 0, "", ""},
    {"group_number_over_16_bits", tagged(raw("g:1-3-65536,s:II0001,n:001")), false, UDP_ERR_GROUP_FORMAT,
     ERR_TYPE_TAG_SYNTAX, "", 0, "", ""},
    {"group_value_empty", tagged(raw("g:,s:II0001,n:001")), false, UDP_ERR_GROUP_FORMAT, ERR_TYPE_TAG_SYNTAX,
     "", 0, "", ""},
    {"sentence_with_wrong_checksum", tagged(raw("s:II0001,n:001"), raw("$VDMTW,12.5,C*08\r\n")), false,
     UDP_MSG_OK, 0, "II0001", 1, "", ""},
};

class ParsedLine : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(ParsedLine, GivesStatusTagsAndReportedError)
{
    const LineCase& c = GetParam();
    // The spy is created per test and before parsing, so it counts only errors signalled by this
    // one parseOneMsg call.
    QSignalSpy errors(UdpMulticastParser::getErrorCounter(), &UdpErrorCounter::sigError);
    // A default line, so fields parseOneMsg never reached are compared against the row's empty and
    // zero values.
    UdpMulticastSingleMsg line;

    EXPECT_EQ(UdpMulticastParser::parseOneMsg(c.line, &line), c.ok);
    EXPECT_EQ(line.getMsgStatus(), c.status);
    if (c.error == 0) {
        EXPECT_EQ(errors.count(), 0);
    } else {
        // ASSERT, not EXPECT, because reading at(0) of an empty spy would be out of range; a
        // failed line is expected to signal exactly once.
        ASSERT_EQ(errors.count(), 1);
        // The signal's first argument is the error type, compared with the row's ERR_TYPE value.
        EXPECT_EQ(errors.at(0).at(0).toInt(), c.error);
    }
    EXPECT_EQ(line.getSourceSfi(), QLatin1String(c.source));
    EXPECT_EQ(line.getUdpCounterTag().getCounter(), c.counter);
    EXPECT_EQ(line.getDestinationSfi(), QLatin1String(c.destination));
    EXPECT_EQ(groupText(line), QLatin1String(c.group));
    // A sentence is there exactly when the tags passed.
    const std::unique_ptr<NmeaMessage> sentence(line.getNmeaMessage());
    EXPECT_EQ(sentence != nullptr, c.status == UDP_MSG_OK);
}

// Each instance is named after the row's name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, ParsedLine, ::testing::ValuesIn(LINES),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ParsedDatagram, ValidLineKeepsTheSentenceAsReceived)
{
    // The same bytes as the valid_line row, this time parsed as a whole datagram.
    const Group group = parse(raw("\\s:II0001,n:001*01\\$VDMTW,12.5,C*07\r\n"));
    ASSERT_EQ(group->size(), 1);
    EXPECT_TRUE(group->isValid());
    const NmeaMessage* sentence = group->getMsgsList().at(0)->getNmeaMessage();
    ASSERT_NE(sentence, nullptr);
    EXPECT_EQ(sentence->messageType(), QLatin1String("MTW"));
    // m_message holds the whole sentence, checksum and CR LF included, unchanged.
    EXPECT_EQ(sentence->m_message, MTW);
}

TEST(ParsedDatagram, LinesComeInOrderAndOneBadLineInvalidatesTheDatagram)
{
    // Three lines; the middle one has a five-character source, the same fault as the
    // five_character_source row.
    const Group group =
        parse(tagged(raw("s:II0001,n:001")) + tagged(raw("s:II001,n:002")) + tagged(raw("s:II0001,n:003")));
    ASSERT_EQ(group->size(), 3);
    EXPECT_FALSE(group->isValid());
    EXPECT_EQ(group->getMsgsList().at(0)->getMsgStatus(), UDP_MSG_OK);
    EXPECT_EQ(group->getMsgsList().at(1)->getMsgStatus(), UDP_ERR_SRC_FORMAT);
    // The failed line keeps its place in the list, so the third line's counter of 3 shows no line
    // was dropped or reordered.
    EXPECT_EQ(group->getMsgsList().at(2)->getUdpCounterTag().getCounter(), 3);
    // Only the two lines that passed contribute a sentence.
    EXPECT_EQ(group->getNmeaMessages().size(), 2);
}

TEST(ParsedDatagram, LastLineWithoutLineEndIsInvalidButEarlierLinesAreParsed)
{
    QString text = tagged(raw("s:II0001,n:001")) + tagged(raw("s:II0001,n:002"));
    // Removes the final CR LF, so the second line has no line end.
    text.chop(2);
    const Group group = parse(text);
    EXPECT_FALSE(group->isValid());
    // The unterminated rest is not made into a line, so only the first line is listed.
    ASSERT_EQ(group->size(), 1);
    EXPECT_EQ(group->getMsgsList().at(0)->getMsgStatus(), UDP_MSG_OK);
    EXPECT_NE(group->getMsgsList().at(0)->getNmeaMessage(), nullptr);
}

TEST(ParsedDatagram, EmptyLineEndsParsingAndInvalidates)
{
    // An empty line between two valid lines; a size of 1 shows parsing stops at it and the last
    // line is never read.
    const Group group = parse(tagged(raw("s:II0001,n:001")) + raw("\r\n") + tagged(raw("s:II0001,n:002")));
    EXPECT_FALSE(group->isValid());
    EXPECT_EQ(group->size(), 1);
}

TEST(ParsedDatagram, EmptyTextIsAValidDatagramWithoutLines)
{
    // A null QString: no lines, and the datagram still counts as valid.
    const Group group = parse(QString());
    EXPECT_TRUE(group->isValid());
    EXPECT_EQ(group->size(), 0);
}

// One valid line padded with an unknown parameter to exactly `length` characters.
QString lineOfLength(qsizetype length)
{
    // The line with an empty x: value is the fixed overhead; padding with length minus its size
    // zeros makes the total exactly length, provided the checksum keeps its width, which the size
    // assertion in the test checks.
    const QString shortest = tagged(raw("s:II0001,n:001,x:"));
    return tagged(raw("s:II0001,n:001,x:") + QString(length - shortest.size(), QLatin1Char('0')));
}

// A datagram length, whether the group should be valid, and how many overflow errors should be
// signalled.
struct LengthCase
{
    const char* name;
    qsizetype length;
    bool valid;
    qsizetype overflowReports;
};

void PrintTo(const LengthCase& c, std::ostream* os)
{
    *os << c.name;
}

// 1454 and 1455 bracket the limit the test expects; 9000 checks that text far over it still gives
// a single overflow report.
const LengthCase LENGTHS[] = {
    {"longest_accepted_1454", 1454, true, 0},
    {"too_long_1455", 1455, false, 1},
    {"far_too_long", 9000, false, 1},
};

class DatagramLength : public ::testing::TestWithParam<LengthCase>
{
};

TEST_P(DatagramLength, OverflowInvalidatesButLinesAreStillParsed)
{
    const LengthCase& c = GetParam();
    const QString text = lineOfLength(c.length);
    // Guards the padding arithmetic: text of the wrong size would make the boundary rows test the
    // wrong length.
    ASSERT_EQ(text.size(), c.length);
    QSignalSpy errors(UdpMulticastParser::getErrorCounter(), &UdpErrorCounter::sigError);

    const Group group = parse(text);
    EXPECT_EQ(group->isValid(), c.valid);
    // One report at most, the overflow, since the line itself is valid.
    EXPECT_EQ(errors.count(), c.overflowReports);
    if (!errors.isEmpty()) {
        EXPECT_EQ(errors.at(0).at(0).toInt(), ERR_TYPE_UDP_OVERFLOW);
    }
    // Even an overlong datagram has its line parsed and its sentence kept; only the group is
    // marked invalid.
    ASSERT_EQ(group->size(), 1);
    EXPECT_EQ(group->getMsgsList().at(0)->getMsgStatus(), UDP_MSG_OK);
    EXPECT_NE(group->getMsgsList().at(0)->getNmeaMessage(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Lengths, DatagramLength, ::testing::ValuesIn(LENGTHS),
                         [](const auto& row) { return std::string(row.param.name); });

// Malformed floods: every line found is accounted for, nothing is skipped or duplicated.
TEST(PathologicalDatagram, ThousandsOfTinyLinesBecomeOneFailedLineEach)
{
    QString text;
    // 20000 lines of three characters make 60000 characters, far over the accepted length, hence
    // one overflow report besides the 20000 framing reports.
    for (int i = 0; i < 20000; ++i)
        text += raw("x\r\n");
    QSignalSpy errors(UdpMulticastParser::getErrorCounter(), &UdpErrorCounter::sigError);
    const Group group = parse(text);
    EXPECT_FALSE(group->isValid());
    EXPECT_EQ(group->size(), 20000);
    EXPECT_EQ(errors.count(), 20000 + 1); // one framing error per line, one overflow
    // No line passed the tag checks, so no sentence is collected.
    EXPECT_EQ(group->getNmeaMessages().size(), 0);
}

TEST(PathologicalDatagram, LineEndsOnlyGiveNoLines)
{
    QString text;
    // The first line is already empty, which stops parsing before any line is added.
    for (int i = 0; i < 20000; ++i)
        text += raw("\r\n");
    const Group group = parse(text);
    EXPECT_FALSE(group->isValid());
    EXPECT_EQ(group->size(), 0);
}

TEST(PathologicalDatagram, HugeTagTextIsOneFailedLine)
{
    // One backslash then 60000 characters with no closing backslash, expected to fail framing as a
    // single line.
    const QString withoutBackslash = QLatin1Char('\\') + QString(60000, QLatin1Char('s')) + raw("\r\n");
    // 30000 empty parameters before a valid source and counter, with a correct checksum: the line
    // is expected to pass, but the datagram is still too long.
    const QString manyParameters = tagged(QString(30000, QLatin1Char(',')) + raw("s:II0001,n:001"));
    // Nothing but backslashes; expected to fail at the tag checksum rather than at framing.
    const QString backslashesOnly = QString(60000, QLatin1Char('\\')) + raw("\r\n");

    const Group noEnd = parse(withoutBackslash);
    ASSERT_EQ(noEnd->size(), 1);
    EXPECT_EQ(noEnd->getMsgsList().at(0)->getMsgStatus(), UDP_ERR_TAG_FORMAT);

    const Group commas = parse(manyParameters);
    ASSERT_EQ(commas->size(), 1);
    EXPECT_EQ(commas->getMsgsList().at(0)->getMsgStatus(), UDP_MSG_OK);
    EXPECT_FALSE(commas->isValid()); // too long all the same

    const Group backslashes = parse(backslashesOnly);
    ASSERT_EQ(backslashes->size(), 1);
    EXPECT_EQ(backslashes->getMsgsList().at(0)->getMsgStatus(), UDP_ERR_TAG_CRC);
}

TEST(PathologicalDatagram, TextWithoutAnyLineEndIsInvalidWithoutLines)
{
    // 65000 characters and no CR LF: no complete line exists, so nothing is listed and the
    // datagram is invalid.
    const Group group = parse(QString(65000, QLatin1Char('\\')));
    EXPECT_FALSE(group->isValid());
    EXPECT_EQ(group->size(), 0);
}

// What the unit writes, the unit reads back unchanged.
class RoundTrip : public ::testing::Test
{
protected:
    // Sets source VD0001 and zeroes the counters, so the first line each test writes carries
    // counter 0.
    void SetUp() override
    {
        SentenceSettings::reset();
        UdpMulticastCreator::setSourceSFI(QStringLiteral("VD0001"));
        UdpMulticastCreator::resetCounters();
    }
    // Restores settings, source and counters so values set here do not carry into other tests.
    void TearDown() override
    {
        SentenceSettings::reset();
        UdpMulticastCreator::setSourceSfiSource({});
        UdpMulticastCreator::resetCounters();
    }

    // The datagram as it leaves the socket, read back from after the header.
    static Group receive(const QByteArray& datagram)
    {
        // The creator puts this header in front of each datagram; the parser is given only the
        // text after it, read as Latin-1.
        const QByteArray& header = UdpMulticastCreator::getMulticastPrefixHeader();
        // EXPECT, not ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(datagram.startsWith(header));
        return parse(QString::fromLatin1(datagram.mid(header.size())));
    }

    // Each sent sentence must come back in the same position, decode to the same class without
    // error, and carry exactly the sender's text.
    static void expectSameSentences(const QList<NmeaMessage*>& sent, const UdpMulticastGroupMsg& received)
    {
        ASSERT_EQ(received.size(), sent.size());
        for (qsizetype i = 0; i < sent.size(); ++i) {
            const NmeaMessage* back = received.getMsgsList().at(i)->getNmeaMessage();
            ASSERT_NE(back, nullptr);
            // STREQ because className is a C string; EQ would compare pointers.
            EXPECT_STREQ(back->layout().className, sent.at(i)->layout().className);
            EXPECT_EQ(back->errorType(), NO_ERROR);
            EXPECT_EQ(back->m_message, sent.at(i)->getMsgBuffer());
        }
    }
};

TEST_F(RoundTrip, SingleSentencesOfSeveralTypes)
{
    MsgVBW vbw(5.2f, -0.1f, QStringLiteral("A"), 5.3f, -0.2f, QStringLiteral("A"), 0.1f, QStringLiteral("A"),
               0.2f, QStringLiteral("A"));
    MsgIDM idm(0, {QStringLiteral("0"), QStringLiteral("ICM25")});
    MsgICM icm(25, {1500, -20, 3});
    const QList<NmeaMessage*> sentences = {&vbw, &idm, &icm};

    quint16 expectedCounter = 0;
    for (NmeaMessage* sentence : sentences) {
        // Each sentence is sent on its own, yet the counter keeps rising across calls, so the
        // three lines carry 0, 1 and 2.
        std::unique_ptr<UdpMulticastSingleMsg> line(UdpMulticastCreator::createSingleMsg(sentence));
        const Group back = receive(line->getCompletMsgArray());
        EXPECT_TRUE(back->isValid());
        expectSameSentences({sentence}, *back);
        const UdpMulticastSingleMsg& first = *back->getMsgsList().at(0);
        EXPECT_EQ(first.getSourceSfi(), QLatin1String("VD0001"));
        EXPECT_EQ(first.getUdpCounterTag().getCounter(), expectedCounter++);
        // No destination tag was given, so the received line must have none.
        EXPECT_EQ(first.getUdpDestinationTag(), nullptr);
    }
    // Decodes the ICM text directly to check that the values themselves survive, the negative
    // parameter included, not just the text.
    auto* icmBack = dynamic_cast<MsgICM*>(NmeaParser::parse(icm.getMsgBuffer()));
    ASSERT_NE(icmBack, nullptr);
    EXPECT_EQ(icmBack->commandID, 25);
    EXPECT_EQ(icmBack->msgParameters, QList<int>({1500, -20, 3}));
    delete icmBack;
}

TEST_F(RoundTrip, AddressedGroupKeepsNumberingAndDestination)
{
    MsgICM first(11, {1, 2});
    MsgICM second(39, {3});
    MsgIDM third(11, {QStringLiteral("text")});
    const QList<NmeaMessage*> sentences = {&first, &second, &third};
    std::unique_ptr<UdpMulticastGroupMsg> sent(
        UdpMulticastCreator::createGroupMessage(sentences, new UdpDestinationTag(QStringLiteral("II0002"))));

    const Group back = receive(sent->getCompletMsgArray());
    EXPECT_TRUE(back->isValid());
    expectSameSentences(sentences, *back);
    for (qsizetype i = 0; i < back->size(); ++i) {
        const UdpMulticastSingleMsg& line = *back->getMsgsList().at(i);
        EXPECT_EQ(line.getDestinationSfi(), QLatin1String("II0002"));
        // Group tag per line, e.g. g:2-3-1 for the second line: the index runs from 1 and 3 is the
        // total.
        EXPECT_EQ(groupText(line), QStringLiteral("g:%1-3-1").arg(i + 1));
        // Counters run 0, 1, 2 because SetUp zeroed them.
        EXPECT_EQ(line.getUdpCounterTag().getCounter(), i);
    }
}

} // namespace
