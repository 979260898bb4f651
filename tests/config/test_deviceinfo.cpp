// The unit's identity for the version sentence, and texts that would break a sentence.
#include "deviceinfo.h"
#include "rows.h"

// After reset, each getter returns the built-in identity of the unit.
TEST(DeviceInfoTest, FactoryValues)
{
    DeviceInfo::reset();
    EXPECT_EQ(DeviceInfo::getDeviceType(), QStringLiteral("DI2"));
    EXPECT_EQ(DeviceInfo::getVendorID(), QStringLiteral("TRV"));
    EXPECT_EQ(DeviceInfo::getModelCode(), QStringLiteral("MX44R2"));
    EXPECT_EQ(DeviceInfo::getHardwareRevision(), QStringLiteral("AX"));
    EXPECT_EQ(DeviceInfo::getSoftwareRevision(), QStringLiteral("1.0.14.5"));
}

// One case for setModelCode: the name labels the test through rowName, text is offered as the
// model code, and taken is the expected return value.
struct TextRow
{
    const char* name;
    QString text;
    bool taken;
};

class DeviceInfoText : public ::testing::TestWithParam<TextRow>
{
protected:
    // Resets after each row so an accepted text does not carry over into the next row's
    // expectation of "MX44R2".
    void TearDown() override { DeviceInfo::reset(); }
};

TEST_P(DeviceInfoText, OnlyTextsThatFitASentenceFieldAreTaken)
{
    const TextRow& row = GetParam();
    EXPECT_EQ(DeviceInfo::setModelCode(row.text), row.taken);
    // A refused text leaves the previous code in place, which after the reset is the factory
    // "MX44R2".
    EXPECT_EQ(DeviceInfo::getModelCode(), row.taken ? row.text : QStringLiteral("MX44R2"));
}

// Blanks and dots are accepted. Empty text, a comma, a star, a line end, a non-ASCII letter and a
// 21-character text are each refused.
INSTANTIATE_TEST_SUITE_P(Texts, DeviceInfoText,
                         ::testing::Values(TextRow{"plain", QStringLiteral("MX44R3"), true},
                                           TextRow{"with_blank_and_dot", QStringLiteral("MX 44.3"), true},
                                           TextRow{"empty", QString(), false},
                                           TextRow{"comma", QStringLiteral("MX,44"), false},
                                           TextRow{"checksum_star", QStringLiteral("MX*44"), false},
                                           TextRow{"line_end", QStringLiteral("MX44\r\n"), false},
                                           TextRow{"not_ascii", QStringLiteral("MX\u00e944"), false},
                                           TextRow{"too_long", QString(21, QLatin1Char('M')), false}),
                         rowName<TextRow>);
