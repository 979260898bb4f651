// The wire encoding of commands and the decoding of replies, including replies that are
// cut, malformed, larger than the client accepts, split over reads or several in one read.
#include "reader.h"
#include "respcodec.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The command is an array header "*3" followed by one "$length" line and the bytes for each
// argument, each part ended by CR LF; "ThisSystemId" has 12 bytes, so its header is "$12".
TEST(RespEncode, SetOfASystemIdIsAnArrayOfThreeBulkStrings)
{
    EXPECT_EQ(
        RespCodec::encode({QStringLiteral("SET"), QStringLiteral("ThisSystemId"), QStringLiteral("9999")}),
        QByteArray("*3\r\n$3\r\nSET\r\n$12\r\nThisSystemId\r\n$4\r\n9999\r\n"));
}

// "été" has three characters, but each "é" takes two bytes in UTF-8, so the length is 2 + 1 + 2 =
// 5. The expected bytes also show that the encoder writes UTF-8.
TEST(RespEncode, LengthsCountBytesNotCharacters)
{
    EXPECT_EQ(RespCodec::encode({QStringLiteral("\u00e9t\u00e9")}),
              QByteArray("*1\r\n$5\r\n\xc3\xa9t\xc3\xa9\r\n"));
}

// One case for splitCommand. When refused is set, the row expects no value, and arguments is not
// compared.
struct SplitRow
{
    const char* name;
    const char* text;
    QStringList arguments;
    bool refused;
};

// gtest prints a parameter with this in its failure messages, so a failing case shows only its row
// name.
void PrintTo(const SplitRow& row, std::ostream* os)
{
    *os << row.name;
}

class RespSplit : public ::testing::TestWithParam<SplitRow>
{
};

// A refused row only checks for an empty optional. Any other row asserts that a value exists
// before dereferencing it.
TEST_P(RespSplit, SplitsAtBlanksOutsideQuotes)
{
    const std::optional<QStringList> got = RespCodec::splitCommand(QString::fromUtf8(GetParam().text));
    if (GetParam().refused) {
        EXPECT_FALSE(got.has_value());
        return;
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, GetParam().arguments);
}

// A run of blanks, a tab or a trailing blank gives no empty argument, but a quoted "" does. The
// last lambda names each instance after its row, so the names use only letters and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, RespSplit,
    ::testing::Values(
        SplitRow{"plain_words", "SET  key\tvalue ", {"SET", "key", "value"}, false},
        SplitRow{"quoted_blank_stays_in_one_argument",
                 "SET key \"two words\"",
                 {"SET", "key", "two words"},
                 false},
        SplitRow{
            "escaped_quote_inside_quotes", R"(SET key "say \"hi\"")", {"SET", "key", "say \"hi\""}, false},
        SplitRow{"empty_quotes_are_an_empty_argument", "SET key \"\"", {"SET", "key", ""}, false},
        SplitRow{"open_quote_is_refused", "SET key \"open", {}, true}),
    [](const auto& row) { return std::string(row.param.name); });

// reply is the flat list that decode gives: a type word first, then the values. It is only
// compared when status is COMPLETE.
struct DecodeRow
{
    const char* name;
    QByteArray bytes;
    RespCodec::Status status;
    QStringList reply;
};

void PrintTo(const DecodeRow& row, std::ostream* os)
{
    *os << row.name;
}

class RespDecode : public ::testing::TestWithParam<DecodeRow>
{
};

TEST_P(RespDecode, GivesTheReplyOrSaysWhyNot)
{
    const DecodeRow& row = GetParam();
    // The limit of 1024 is what the TOO_LARGE rows exceed: a bulk length of 999999999, a list
    // count of 100000000000, and a 2001-byte line with no CR LF.
    const RespCodec::Result result = RespCodec::decode(row.bytes, 1024);
    EXPECT_EQ(result.status, row.status) << result.error.toStdString();
    if (row.status == RespCodec::COMPLETE) {
        EXPECT_EQ(result.reply, row.reply);
        // consumed must equal the whole input, so a complete reply takes all of its bytes and no
        // more.
        EXPECT_EQ(result.consumed, row.bytes.size());
    }
}

// In "he\r\no" the CR LF lies inside the payload, which is taken by its length of 5 and not up to
// a line end. A null bulk reads as "NULL", a null list as just "list", and a nested list is
// flattened. "$2\r\nabcd\r\n" is malformed because the two bytes after "ab" are not CR LF. Nine
// nested "*1" levels count as MALFORMED, not TOO_LARGE.
INSTANTIATE_TEST_SUITE_P(
    Rows, RespDecode,
    ::testing::Values(
        DecodeRow{"status", "+OK\r\n", RespCodec::COMPLETE, {"string", "OK"}},
        DecodeRow{"error", "-ERR wrong type\r\n", RespCodec::COMPLETE, {"error", "ERR wrong type"}},
        DecodeRow{"integer", ":-42\r\n", RespCodec::COMPLETE, {"integer", "-42"}},
        DecodeRow{"bulk", "$5\r\nhe\r\no\r\n", RespCodec::COMPLETE, {"bulk", "he\r\no"}},
        DecodeRow{"null_bulk", "$-1\r\n", RespCodec::COMPLETE, {"bulk", "NULL"}},
        DecodeRow{"list_with_null_and_number",
                  "*3\r\n$1\r\na\r\n$-1\r\n:7\r\n",
                  RespCodec::COMPLETE,
                  {"list", "a", "NULL", "7"}},
        DecodeRow{"null_list", "*-1\r\n", RespCodec::COMPLETE, {"list"}},
        DecodeRow{"nested_list_is_flattened",
                  "*2\r\n*1\r\n+x\r\n$1\r\ny\r\n",
                  RespCodec::COMPLETE,
                  {"list", "x", "y"}},
        DecodeRow{"cut_in_the_header", "$5", RespCodec::INCOMPLETE, {}},
        DecodeRow{"cut_in_the_payload", "$5\r\nhel", RespCodec::INCOMPLETE, {}},
        DecodeRow{"cut_in_a_list", "*2\r\n$1\r\na\r\n", RespCodec::INCOMPLETE, {}},
        DecodeRow{"unknown_type", "?what\r\n", RespCodec::MALFORMED, {}},
        DecodeRow{"bulk_length_not_a_number", "$x\r\n", RespCodec::MALFORMED, {}},
        DecodeRow{"bulk_length_below_minus_one", "$-2\r\n", RespCodec::MALFORMED, {}},
        DecodeRow{"bulk_not_ended_by_cr_lf", "$2\r\nabcd\r\n", RespCodec::MALFORMED, {}},
        DecodeRow{"integer_not_a_number", ":12a\r\n", RespCodec::MALFORMED, {}},
        DecodeRow{"bulk_larger_than_allowed", "$999999999\r\n", RespCodec::TOO_LARGE, {}},
        DecodeRow{"list_larger_than_allowed", "*100000000000\r\n", RespCodec::TOO_LARGE, {}},
        DecodeRow{"line_longer_than_allowed", "+" + QByteArray(2000, 'a'), RespCodec::TOO_LARGE, {}},
        DecodeRow{"nesting_too_deep",
                  "*1\r\n*1\r\n*1\r\n*1\r\n*1\r\n*1\r\n*1\r\n*1\r\n*1\r\n+x\r\n",
                  RespCodec::MALFORMED,
                  {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RespReader, RepliesSplitOverReadsOrSharingOneReadComeOutWhole)
{
    // Four replies: +OK, $5 hello, a two-element list (bulk "a", integer 3), and :9.
    const QByteArray stream = "+OK\r\n$5\r\nhello\r\n*2\r\n$1\r\na\r\n:3\r\n:9\r\n";
    Reader whole(QStringLiteral("localhost"), 1);
    QSignalSpy wholeSpy(&whole, &Reader::response);
    whole.readLine(QString::fromUtf8(stream));

    Reader pieces(QStringLiteral("localhost"), 1);
    QSignalSpy piecesSpy(&pieces, &Reader::response);
    // One character per call puts a reply boundary inside almost every read. The stream is ASCII,
    // so Latin-1 per byte matches the whole-string UTF-8 conversion.
    for (const char c : stream)
        pieces.readLine(QString(QLatin1Char(c)));

    // These are asserts, so the at(i) calls below stay in range.
    ASSERT_EQ(wholeSpy.count(), 4);
    ASSERT_EQ(piecesSpy.count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(wholeSpy.at(i).at(0).toStringList(), piecesSpy.at(i).at(0).toStringList());
    // The third reply flattens the bulk and the integer to {"list", "a", "3"}.
    EXPECT_EQ(wholeSpy.at(2).at(0).toStringList(), (QStringList{"list", "a", "3"}));
}

TEST(RespReader, MalformedBytesGiveOneErrorReplyAndNothingAfterThem)
{
    Reader reader(QStringLiteral("localhost"), 1);
    QSignalSpy spy(&reader, &Reader::response);
    // "!garbage" is not a known type. The well-formed "+LOST" after it must not be emitted either,
    // and of the error reply only its first entry is checked.
    reader.readLine(QStringLiteral("+OK\r\n!garbage\r\n+LOST\r\n"));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toStringList(), (QStringList{"string", "OK"}));
    EXPECT_EQ(spy.at(1).at(0).toStringList().value(0), QStringLiteral("error"));
}

} // namespace
