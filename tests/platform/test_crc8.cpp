// The NMEA checksum and its validation.
#include "crc8.h"

#include <gtest/gtest.h>

TEST(CRC8, ChecksumOfTextAndBytes)
{
    // The checksum is two upper-case hex digits: "abc" gives 0x61 ^ 0x62 ^ 0x63 = 0x60, an XOR of
    // the bytes, and empty text gives "00".
    EXPECT_EQ(CRC8::calculateChecksum(QStringLiteral("abc")), QStringLiteral("60"));
    const char five = 5;
    EXPECT_EQ(CRC8::calculateChecksum(&five, 1), QStringLiteral("05"));
    EXPECT_EQ(CRC8::calculateChecksum(QString()), QStringLiteral("00"));
    EXPECT_EQ(CRC8::calculateChecksum(QStringLiteral("GPMTW,12.5,C")), QStringLiteral("02"));
}

struct ValidateCase
{
    const char* name;
    const char* text;
    int result;
};

// Without this, the parameterised test would print each row's bytes rather than its name.
void PrintTo(const ValidateCase& c, std::ostream* os)
{
    *os << c.name;
}

class CRC8Validate : public ::testing::TestWithParam<ValidateCase>
{
};

TEST_P(CRC8Validate, Classifies)
{
    EXPECT_EQ(CRC8::validateCrc(QString::fromLatin1(GetParam().text)), GetParam().result);
}

// validateCrc returns 1 when there is no asterisk, 0 on a match with hex digits of either case, -1
// for a wrong or non-hex checksum, and -2 when the first asterisk is not followed by exactly two
// characters.
INSTANTIATE_TEST_SUITE_P(Texts, CRC8Validate,
                         ::testing::Values(ValidateCase{"no_asterisk", "GPMTW,12.5,C", 1},
                                           ValidateCase{"matching", "GPMTW,12.5,C*02", 0},
                                           ValidateCase{"matching_lower_case", "PTRVDATR,,,,,,,,,,,*2f", 0},
                                           ValidateCase{"mismatch", "GPMTW,12.5,C*03", -1},
                                           ValidateCase{"not_hex", "GPMTW,12.5,C*0G", -1},
                                           ValidateCase{"one_character_after_asterisk", "GPMTW,12.5,C*0", -2},
                                           ValidateCase{"asterisk_too_early", "GPMTW*12.5,C*02", -2}),
                         [](const auto& row) { return std::string(row.param.name); });
