// The one-line text of the setup files, byte for byte: the USB merge reads it as text.
#include "boolwrapper.h"
#include "floatwrapper.h"
#include "intwrapper.h"
#include "jsonlayoutwriter.h"
#include "rows.h"
#include "testrecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
QByteArray recordText(const QObject& record)
{
    return JsonLayoutWriter::record(record).value_or(QByteArrayLiteral("<none>"));
}

// A float as a JSON file would hand it back: parsed by Qt as a double, then narrowed.
float readBack(const QByteArray& text)
{
    const QJsonDocument document = QJsonDocument::fromJson("[ " + text + " ]");
    return static_cast<float>(document.array().at(0).toDouble());
}
} // namespace

TEST(JsonLayoutWriter, RecordIsOneLineWithSortedKeysAndBlanks)
{
    const TestRecord record(1, true, QStringLiteral("x"), 0.1f);
    // The layout is "{ ", then `"key" : value` pairs joined by ", ", then " }", with a float of
    // 0.1f written as 0.1.
    EXPECT_EQ(recordText(record), QByteArray(R"({ "a" : 1, "b" : true, "c" : "x", "d" : 0.1 })"));
}

TEST(JsonLayoutWriter, KeysInByteOrderWithoutObjectNameAndUnstoredProperties)
{
    TypesRecord record;
    record.setObjectName(QStringLiteral("named"));
    // Capitals sort before small letters; "updateModeOn" is not stored.
    EXPECT_EQ(recordText(record),
              QByteArray(R"({ "Precise" : 0.1, "Zone" : -2, "count" : 3, "serialNumber" : 99999 })"));
}

// An empty object or list still gets both blanks, giving "{  }" and "[  ]".
TEST(JsonLayoutWriter, EmptyContainersFollowTheBlankRule)
{
    const QObject bare; // only "objectName", which is never written
    EXPECT_EQ(recordText(bare), QByteArray("{  }"));
    EXPECT_EQ(JsonLayoutWriter::list({}).value_or("<none>"), QByteArray("[  ]"));
}

TEST(JsonLayoutWriter, ListElementsInListOrder)
{
    const TestRecord first(2, false, QStringLiteral("b"), 22.0f);
    const TestRecord second(1, true, QStringLiteral("a"), -1.5f);
    // Elements keep the order given, not sorted. A whole float such as 22.0f is written without a
    // point.
    EXPECT_EQ(JsonLayoutWriter::list({&first, &second}).value_or("<none>"),
              QByteArray(R"([ { "a" : 2, "b" : false, "c" : "b", "d" : 22 }, )"
                         R"({ "a" : 1, "b" : true, "c" : "a", "d" : -1.5 } ])"));
}

TEST(JsonLayoutWriter, WrappersHoldOneValue)
{
    EXPECT_EQ(recordText(IntWrapper(-5)), QByteArray(R"({ "value" : -5 })"));
    EXPECT_EQ(recordText(BoolWrapper(true)), QByteArray(R"({ "value" : true })"));
    EXPECT_EQ(recordText(FloatWrapper(0.1f)), QByteArray(R"({ "value" : 0.1 })"));
}

// Copying and assignment take the value only; the copy's objectName stays empty.
TEST(JsonLayoutWriter, WrappersCopyTheValueOnly)
{
    FloatWrapper original(2.5f);
    original.setObjectName(QStringLiteral("source"));
    FloatWrapper copy(original);
    EXPECT_EQ(copy.getValue(), 2.5f);
    EXPECT_TRUE(copy.objectName().isEmpty());
    IntWrapper target(1);
    target = IntWrapper(9);
    EXPECT_EQ(target.getValue(), 9);
    BoolWrapper flag;
    flag = BoolWrapper(true);
    EXPECT_TRUE(flag.getValue());
}

TEST(JsonLayoutWriter, PropertyWithoutJsonFormIsReported)
{
    const PointRecord record;
    QString unsupported;
    // A property with no JSON form makes record return no value and reports that property's name.
    EXPECT_FALSE(JsonLayoutWriter::record(record, &unsupported).has_value());
    EXPECT_EQ(unsupported, QStringLiteral("where"));
}

struct FloatRow
{
    const char* name;
    float value;
    const char* text;
};

class JsonLayoutFloat : public ::testing::TestWithParam<FloatRow>
{
};

TEST_P(JsonLayoutFloat, ShortestTextThatReadsBackToTheSameFloat)
{
    const FloatRow& row = GetParam();
    const QByteArray text = JsonLayoutWriter::number(row.value);
    EXPECT_EQ(text, QByteArray(row.text));
    // NaN and infinity are written as null and cannot read back as a number, so only finite values
    // are compared bit for bit.
    if (std::isfinite(row.value)) {
        const float back = readBack(text);
        EXPECT_EQ(std::memcmp(&back, &row.value, sizeof back), 0) << text.constData();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Floats, JsonLayoutFloat,
    ::testing::Values(FloatRow{"whole_number_without_point", 22.0f, "22"}, FloatRow{"zero", 0.0f, "0"},
                      FloatRow{"one_tenth_not_0_100000001", 0.1f, "0.1"},
                      FloatRow{"three_tenths", 0.3f, "0.3"}, FloatRow{"negative_fraction", -1.5f, "-1.5"},
                      FloatRow{"scaled_setting", 148.25f, "148.25"},
                      FloatRow{"eight_significant_digits", 123456.79f, "123456.79"},
                      FloatRow{"pi_as_float", 3.14159274f, "3.1415927"},
                      FloatRow{"large_uses_exponent", 1e20f, "1e+20"},
                      FloatRow{"no_value_marker", FLT_MAX, "3.4028235e+38"},
                      FloatRow{"smallest_normal", FLT_MIN, "1.1754944e-38"},
                      FloatRow{"not_a_number_is_null", std::numeric_limits<float>::quiet_NaN(), "null"},
                      FloatRow{"infinity_is_null", std::numeric_limits<float>::infinity(), "null"}),
    rowName<FloatRow>);

struct StringRow
{
    const char* name;
    QString text;
    const char* json;
};

class JsonLayoutString : public ::testing::TestWithParam<StringRow>
{
};

TEST_P(JsonLayoutString, EscapedToOneLineOfAscii)
{
    const StringRow& row = GetParam();
    const QByteArray written = JsonLayoutWriter::string(row.text);
    EXPECT_EQ(written, QByteArray(row.json));
    // Qt's own parser reads the text back to the same string.
    const QJsonDocument document = QJsonDocument::fromJson("[ " + written + " ]");
    // Qt's parser must turn each escaped text back into the original string, including the
    // surrogate pair.
    EXPECT_EQ(document.array().at(0).toString(), row.text);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, JsonLayoutString,
    ::testing::Values(StringRow{"plain", QStringLiteral("SOG + STW"), R"("SOG + STW")"},
                      StringRow{"empty", QString(), R"("")"},
                      StringRow{"quote", QStringLiteral("a\"b"), R"("a\"b")"},
                      StringRow{"backslash", QStringLiteral("a\\b"), R"("a\\b")"},
                      StringRow{"line_end_stays_on_the_line", QStringLiteral("a\r\nb"), R"("a\r\nb")"},
                      StringRow{"tab", QStringLiteral("a\tb"), R"("a\tb")"},
                      StringRow{"control_character", QString(QChar(0x01)), R"("\u0001")"},
                      StringRow{"delete_character", QString(QChar(0x7f)), R"("\u007f")"},
                      StringRow{"latin_letter", QString::fromUtf8("Brücke"), R"("Br\u00fccke")"},
                      StringRow{"outside_the_basic_plane", QString::fromUtf8("\xF0\x9F\x98\x80"),
                                R"("\ud83d\ude00")"},
                      StringRow{"separators_of_the_merge", QStringLiteral("a , b : c"), R"("a , b : c")"}),
    rowName<StringRow>);
