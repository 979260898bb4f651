// Number conversions and the not-available convention shared by every sentence.
#include "nmeaparser.h"

#include <cfloat>
#include <climits>
#include <gtest/gtest.h>

namespace {

struct IntCase
{
    const char* name;
    const char* text;
    // Expected value of the ok flag that StringToInt writes.
    bool ok;
    // Expected result, compared only when ok is true. INT_MAX is the not-available marker.
    int value;
};

// Prints the row name, not the text, so blanks, tabs and line feeds in the text do not garble
// gtest's output.
void PrintTo(const IntCase& c, std::ostream* os)
{
    *os << c.name;
}

// Empty text is accepted and yields the marker INT_MAX, so an empty field and the text 2147483647
// give the same value, while 2147483648 no longer fits an int and fails. 16777217 is 2^24 + 1,
// which a float would round to 16777216, and it is expected exact. Blanks and tabs are trimmed
// only at the ends of the text.
const IntCase INTS[] = {
    {"empty_is_not_available", "", true, INT_MAX},
    {"plain", "42", true, 42},
    {"plus_sign", "+7", true, 7},
    {"negative", "-15", true, -15},
    {"large_stays_exact", "16777217", true, 16777217},
    {"largest_int_is_the_marker", "2147483647", true, INT_MAX},
    {"beyond_int", "2147483648", false, 0},
    {"decimal_point", "1.5", false, 0},
    {"letters", "12a", false, 0},
    // Blanks around a number are padding that some talkers write; inside it they are not.
    {"leading_blank", " 1", true, 1},
    {"trailing_blank", "1 ", true, 1},
    {"tabs_around", "\t7\t", true, 7},
    {"blanks_around_negative", "  -15  ", true, -15},
    {"inner_blank", "1 2", false, 0},
    {"blank_after_sign", "- 1", false, 0},
    {"only_blanks", "  ", false, 0},
    {"line_feed_is_not_a_blank", "1\n", false, 0},
    {"sign_only", "-", false, 0},
};

class IntConversion : public ::testing::TestWithParam<IntCase>
{
};

TEST_P(IntConversion, Converts)
{
    // Starts the flag at the opposite of the expected value, so the row fails unless the
    // conversion actually writes it.
    bool ok = !GetParam().ok;
    const int v = NmeaParser::StringToInt(QString::fromLatin1(GetParam().text), &ok);
    EXPECT_EQ(ok, GetParam().ok);
    // On failure only the flag is checked; whatever value comes back is ignored.
    if (GetParam().ok) {
        EXPECT_EQ(v, GetParam().value);
    }
}

// Row names come from the name member, so each test is listed by its case.
INSTANTIATE_TEST_SUITE_P(Texts, IntConversion, ::testing::ValuesIn(INTS),
                         [](const auto& row) { return std::string(row.param.name); });

struct FloatCase
{
    const char* name;
    const char* text;
    bool ok;
    float value;
};

void PrintTo(const FloatCase& c, std::ostream* os)
{
    *os << c.name;
}

// Empty text gives FLT_MAX, the float marker. nan, inf and 1e39, which is beyond the float range,
// are all rejected, so no non-finite value comes out of a field. A comma as decimal separator and
// a trailing carriage return also fail.
const FloatCase FLOATS[] = {
    {"empty_is_not_available", "", true, FLT_MAX},
    {"plain", "12.5", true, 12.5f},
    {"plus_sign", "+5.2", true, 5.2f},
    {"negative", "-0.3", true, -0.3f},
    {"no_integer_part", ".5", true, 0.5f},
    {"exponent", "1e2", true, 100.0f},
    {"nan_is_not_a_value", "nan", false, 0.0f},
    {"infinity_is_not_a_value", "inf", false, 0.0f},
    {"beyond_float", "1e39", false, 0.0f},
    {"letters", "5.0A", false, 0.0f},
    {"double_sign", "+-5", false, 0.0f},
    {"comma_decimal", "5,0", false, 0.0f},
    {"blanks_around", " 12.5 ", true, 12.5f},
    {"blanks_around_exponent", " 1e2\t", true, 100.0f},
    {"inner_blank", "12 .5", false, 0.0f},
    {"only_blank", " ", false, 0.0f},
    {"carriage_return_is_not_a_blank", "12.5\r", false, 0.0f},
};

class FloatConversion : public ::testing::TestWithParam<FloatCase>
{
};

TEST_P(FloatConversion, Converts)
{
    // Same inverted start as the int test, so an untouched flag is caught.
    bool ok = !GetParam().ok;
    const float v = NmeaParser::StringToFloat(QString::fromLatin1(GetParam().text), &ok);
    EXPECT_EQ(ok, GetParam().ok);
    if (GetParam().ok) {
        // EXPECT_FLOAT_EQ allows a few units in the last place, which rows like 5.2 and -0.3 need
        // because they have no exact binary form.
        EXPECT_FLOAT_EQ(v, GetParam().value);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, FloatConversion, ::testing::ValuesIn(FLOATS),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ULongConversion, EmptyNegativeAndPlain)
{
    bool ok = false;
    // A null QString counts as empty: ok becomes true and the result is the ULONG_MAX marker.
    EXPECT_EQ(NmeaParser::StringToULong(QString(), &ok), ULONG_MAX);
    EXPECT_TRUE(ok);
    // 4294967296 is one past 32 bits, so this line needs an unsigned long wider than 32 bits.
    EXPECT_EQ(NmeaParser::StringToULong(QStringLiteral("4294967296"), &ok), 4294967296ul);
    EXPECT_TRUE(ok);
    // A minus sign fails the unsigned conversion; only the flag is checked, not the returned
    // value.
    NmeaParser::StringToULong(QStringLiteral("-1"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(NmeaParser::StringToULong(QStringLiteral(" 42 "), &ok), 42ul);
    EXPECT_TRUE(ok);
    NmeaParser::StringToULong(QStringLiteral("4 2"), &ok);
    EXPECT_FALSE(ok);
}

TEST(NumberFormatting, NotAvailableGivesEmptyFields)
{
    // Each marker, INT_MAX, FLT_MAX and ULONG_MAX, is written as an empty field by every sentence
    // formatter, even the fixed-length one that would otherwise pad.
    EXPECT_EQ(NmeaParser::NumberToString(INT_MAX), QString());
    EXPECT_EQ(NmeaParser::NumberToString(FLT_MAX, 'f', 1), QString());
    EXPECT_EQ(NmeaParser::NumberToStringSigned(FLT_MAX, 'f', 1), QString());
    EXPECT_EQ(NmeaParser::NumberToStringSigned(INT_MAX), QString());
    EXPECT_EQ(NmeaParser::UlongToString(ULONG_MAX), QString());
    EXPECT_EQ(NmeaParser::UlongToString_FixedLenght(ULONG_MAX, 3), QString());
    // For display a marker becomes -.- instead of an empty field, while an ordinary value such as
    // 3.25 is formatted with the requested decimals.
    EXPECT_EQ(NmeaParser::NumberToDisplayString(INT_MAX), QStringLiteral("-.-"));
    EXPECT_EQ(NmeaParser::NumberToDisplayString(FLT_MAX, 'f', 2), QStringLiteral("-.-"));
    EXPECT_EQ(NmeaParser::NumberToDisplayString(3.25f, 'f', 2), QStringLiteral("3.25"));
    // Only the marker itself is invalid; 0 and -1.0 are ordinary values.
    EXPECT_FALSE(NmeaParser::isNumberValidInt(INT_MAX));
    EXPECT_TRUE(NmeaParser::isNumberValidInt(0));
    EXPECT_FALSE(NmeaParser::isNumberValidFloat(FLT_MAX));
    EXPECT_TRUE(NmeaParser::isNumberValidFloat(-1.0f));
}

TEST(NumberFormatting, NonFiniteValuesNeverReachASentence)
{
    // NaN and infinity are written as empty fields, the same as the marker.
    EXPECT_EQ(NmeaParser::NumberToString(std::numeric_limits<float>::quiet_NaN(), 'f', 1), QString());
    EXPECT_EQ(NmeaParser::NumberToString(std::numeric_limits<float>::infinity(), 'f', 1), QString());
}

struct TextCase
{
    const char* name;
    // Formatted while the parameter list is built, before the test body runs, so the test only
    // compares finished text.
    QString actual;
    const char* expected;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class Formatting : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(Formatting, Writes)
{
    EXPECT_EQ(GetParam().actual.toStdString(), GetParam().expected);
}

// Worked cases: 2.349 with two decimals rounds to 2.35. NumberToStringSigned adds + only above
// zero, yet FloatToString_FixedLength_Signed writes +00.0 for zero. IntToString_FixedLength counts
// the sign in the width, so -5 in width 3 gives -05. The signed float form pads the integer part
// to the width and puts the sign in front, so -3.5 with width 3 gives -003.5. A width that is too
// small never truncates (1234 in width 2), and UintToString_FixedLength treats 4294967295 as an
// ordinary number.
INSTANTIATE_TEST_SUITE_P(
    Values, Formatting,
    ::testing::Values(
        TextCase{"fixed_one_decimal", NmeaParser::NumberToString(5.0f, 'f', 1), "5.0"},
        TextCase{"fixed_rounds_to_nearest", NmeaParser::NumberToString(2.349f, 'f', 2), "2.35"},
        TextCase{"fixed_negative", NmeaParser::NumberToString(-0.25f, 'f', 2), "-0.25"},
        TextCase{"int_plain", NmeaParser::NumberToString(-12), "-12"},
        TextCase{"signed_zero_has_no_plus", NmeaParser::NumberToStringSigned(0.0f, 'f', 1), "0.0"},
        TextCase{"signed_positive_has_plus", NmeaParser::NumberToStringSigned(2.5f, 'f', 1), "+2.5"},
        TextCase{"signed_negative", NmeaParser::NumberToStringSigned(-2.5f, 'f', 1), "-2.5"},
        TextCase{"signed_int_positive", NmeaParser::NumberToStringSigned(7), "+7"},
        TextCase{"signed_int_zero", NmeaParser::NumberToStringSigned(0), "0"},
        TextCase{"signed_zero_decimals", NmeaParser::NumberToStringSigned(1234.0f, 'f', 0), "+1234"},
        TextCase{"ulong_padded", NmeaParser::UlongToString_FixedLenght(7, 3), "007"},
        TextCase{"ulong_width_zero", NmeaParser::UlongToString_FixedLenght(7, 0), "7"},
        TextCase{"uint_padded", NmeaParser::UintToString_FixedLength(5, 2), "05"},
        TextCase{"uint_wider_than_width", NmeaParser::UintToString_FixedLength(1234, 2), "1234"},
        TextCase{"uint_has_no_marker", NmeaParser::UintToString_FixedLength(4294967295u, 3), "4294967295"},
        TextCase{"int_fill_zero", NmeaParser::IntToString_FixedLength(5, 2, '0'), "05"},
        TextCase{"int_fill_zero_negative", NmeaParser::IntToString_FixedLength(-5, 3, '0'), "-05"},
        TextCase{"int_fill_blank", NmeaParser::IntToString_FixedLength(5, 3, ' '), "  5"},
        TextCase{"float_fixed_length", NmeaParser::FloatToString_FixedLength(7.5f, 2, 1), "07.5"},
        TextCase{"float_fixed_signed_negative", NmeaParser::FloatToString_FixedLength_Signed(-3.5f, 3, 1),
                 "-003.5"},
        TextCase{"float_fixed_signed_zero", NmeaParser::FloatToString_FixedLength_Signed(0.0f, 2, 1),
                 "+00.0"},
        TextCase{"float_fixed_signed_five", NmeaParser::FloatToString_FixedLength_Signed(5.0f, 2, 1),
                 "+05.0"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
