// Edge cases of the sensor-link and proprietary measurement sentences beyond their samples:
// the forms each class accepts or rejects, and what the unit writes.
#include "msgcfg.h"
#include "msgdlr.h"
#include "msgsnf.h"
#include "msgtst.h"
#include "msgvbwf.h"
#include "msgvbwx.h"
#include "nmeajson.h"
#include "nmeaparser.h"
#include "sentencesettings.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>
#include <string>

namespace {

// The row's own name becomes the gtest test name, so names in a table must be unique and made only
// of letters, digits and '_'.
template <typename Row> std::string rowName(const ::testing::TestParamInfo<Row>& row)
{
    return row.param.name;
}

// ---------------------------------------------------------------------------------------
// Received lines

struct ReceivedCase
{
    const char* name;
    const char* body; // between "$" and "*"; framed with a correct checksum
    const char* className;
    NmeaMessageErrorType error;
    const char* expected; // "member=value;..." as in the samples
};

// Failures show the sentence body, which is what tells rows apart.
void PrintTo(const ReceivedCase& c, std::ostream* os)
{
    *os << c.body;
}

// Each row names the class the line must come back as even when rejected; rejected rows have an
// empty expected text, so only class and error are checked. "null" in expected text is how
// fieldText shows a value that is not available. The DAT rows show the first field choosing the
// form: form 1 takes six fields and fills the rest with defaults, such as signal quality 8 and
// depths 0.
const ReceivedCase RECEIVED[] = {
    // DAT: the first field selects the form and with it the field count.
    {"dat_form_3_with_14_fields_rejected", "PTRVDAT,3,+5.2,9,+5.1,9,+12.5,10,-20,980,+5.3,9,+5.2,9,23.4",
     "MsgDAT", ERR_NMEA_FORMAT, ""},
    {"dat_form_3_empty_depth_is_not_available",
     "PTRVDAT,3,+5.2,9,+5.1,9,+12.5,10,-20,980,+5.3,9,+5.2,9,23.4,", "MsgDAT", NO_ERROR,
     "systemID=3;aftSigQualityGround=9;depthFwd=23.4;depthAft=null"},
    {"dat_form_1_six_fields_water_only_defaults", "PTRVDAT,1,+5.2,9,+5.1,9,+12.5", "MsgDAT", NO_ERROR,
     "systemID=1;fwdSpeedWater=5.2;fTemperature=12.5;tiltX=0;tiltY=0;tiltZ=0;fwdSpeedGround=0;"
     "fwdSigQualityGround=8;aftSpeedGround=0;aftSigQualityGround=8;depthFwd=0;depthAft=0"},
    {"dat_form_1_fields_after_the_sixth_ignored", "PTRVDAT,1,+5.2,9,+5.1,9,+12.5,x,y", "MsgDAT", NO_ERROR,
     "systemID=1;fTemperature=12.5;tiltX=0;fwdSigQualityGround=8"},
    {"dat_form_1_with_5_fields_rejected", "PTRVDAT,1,+5.2,9,+5.1,9", "MsgDAT", ERR_NMEA_FORMAT, ""},
    {"dat_form_5_bottom_track_and_depths_zero", "PTRVDAT,5,+5.2,9,+5.1,9,+12.5,10,-20,980", "MsgDAT",
     NO_ERROR,
     "systemID=5;tiltX=10;tiltY=-20;tiltZ=980;fwdSpeedGround=0;fwdSigQualityGround=0;aftSpeedGround=0;"
     "aftSigQualityGround=0;depthFwd=0;depthAft=0"},
    {"dat_form_5_with_15_fields_rejected", "PTRVDAT,5,+5.2,9,+5.1,9,+12.5,10,-20,980,+5.3,9,+5.2,9,23.4,23.6",
     "MsgDAT", ERR_NMEA_FORMAT, ""},
    {"dat_form_6_rejected", "PTRVDAT,6,+5.2,9,+5.1,9,+12.5,10,-20,980,+5.3,9,+5.2,9,23.4,23.6", "MsgDAT",
     ERR_NMEA_FORMAT, ""},
    {"dat_full_form_tilt_not_a_number_rejected",
     "PTRVDAT,4,+5.2,9,+5.1,9,+12.5,10,ten,980,+5.3,9,+5.2,9,23.4,23.6", "MsgDAT", ERR_NMEA_FORMAT, ""},
    {"dat_form_5_tilt_not_a_number_rejected", "PTRVDAT,5,+5.2,9,+5.1,9,+12.5,10,-20,9.8", "MsgDAT",
     ERR_NMEA_FORMAT, ""},
    {"dat_numeric_one_with_7_fields_rejected", "PTRVDAT,01,+5.2,9,+5.1,9,-1.5,0", "MsgDAT", ERR_NMEA_FORMAT,
     ""},

    // SNF: page 1 has 9 fields, page 2 has 11; nothing else is a page.
    {"snf_page_1_firmware_123_is_1_23", "PTRVSNF,4,1-16,A9,123,100,100,0.5,1.02,1000", "MsgSNF", NO_ERROR,
     "sentenceType=1;firmwereRev=1.23;scalingForBeam1=0;scalingForBeam2=0;offsetTempSens=0.5"},
    {"snf_page_1_scaling_fields_not_read", "PTRVSNF,4,1-16,A9,214,n/a,n/a,0.5,1.02,1000", "MsgSNF", NO_ERROR,
     "sentenceType=1;firmwereRev=2.14;scalingForBeam1=0;scalingForBeam2=0;frequency=1000"},
    {"snf_page_1_empty_firmware_not_available", "PTRVSNF,4,1-16,A9,,100,100,0.5,1.02,1000", "MsgSNF",
     NO_ERROR, "sentenceType=1;firmwereRev=null"},
    {"snf_page_1_firmware_not_a_number_rejected", "PTRVSNF,4,1-16,A9,2.1x,100,100,0.5,1.02,1000", "MsgSNF",
     ERR_NMEA_FORMAT, ""},
    {"snf_page_2_fractional_tilt_value_rejected", "PTRVSNF,0,1,12.5,-3,1,20,4,-1,980,2,0", "MsgSNF",
     ERR_NMEA_FORMAT, ""},
    {"snf_request_is_not_a_page", "PTRVSNF,1,", "MsgSNF", ERR_NMEA_FORMAT, ""},

    // TST: the short form fills in the rest; the output flags must be binary.
    {"tst_two_fields_defaults", "PTRVTST,4,2", "MsgTST", NO_ERROR,
     "systemID=4;onOff=2;requiredSpeed=0;formatToReturn=;outputsEnabled=0000"},
    {"tst_output_flag_2_rejected", "PTRVTST,4,3,+05.0,1,1210", "MsgTST", ERR_NMEA_FORMAT, ""},
    {"tst_output_flag_letter_rejected", "PTRVTST,4,3,+05.0,1,111x", "MsgTST", ERR_NMEA_FORMAT, ""},
    {"tst_fewer_than_four_flags_rejected", "PTRVTST,4,3,+05.0,1,111", "MsgTST", ERR_NMEA_FORMAT, ""},
    {"tst_characters_after_fourth_flag_unchecked", "PTRVTST,4,3,+05.0,1,1110x", "MsgTST", NO_ERROR,
     "requiredSpeed=5;outputsEnabled=1110x"},
    {"tst_speed_not_a_number_rejected", "PTRVTST,4,3,fast,1,1110", "MsgTST", ERR_NMEA_FORMAT, ""},

    // CFG: full form or a two-field acknowledgement.
    {"cfg_acknowledgement_keeps_only_system_id", "PTRVCFG,4,OK", "MsgCFG", NO_ERROR,
     "systemID=4;mode=null;wTrackRangeOffset=null;formats=;pingMode=null"},
    {"cfg_acknowledgement_system_id_not_a_number_rejected", "PTRVCFG,x,1", "MsgCFG", ERR_NMEA_FORMAT, ""},
    {"cfg_full_form_ping_mode_not_a_number_rejected", "PTRVCFG,4,3,1,2,05,1110,1,2,3,on", "MsgCFG",
     ERR_NMEA_FORMAT, ""},

    // DLR: the two flags are 1 or 0 and nothing else.
    {"dlr_flags_zero_and_one", "PTRVDLR,5.00,-0.10,5.00,358.9,5.10,-0.20,5.10,357.8,4.9,0,1", "MsgDLR",
     NO_ERROR, "bUsedGPS=false;bWC_fromGPS=true"},
    {"dlr_flag_2_rejected", "PTRVDLR,5.00,-0.10,5.00,358.9,5.10,-0.20,5.10,357.8,4.9,2,0", "MsgDLR",
     ERR_NMEA_FORMAT, ""},
    {"dlr_empty_flag_rejected", "PTRVDLR,5.00,-0.10,5.00,358.9,5.10,-0.20,5.10,357.8,4.9,1,", "MsgDLR",
     ERR_NMEA_FORMAT, ""},

    // BLNK: the second field is not read; the state is ON or OFF exactly.
    {"blnk_second_field_not_read", "PTRVBLNK,4,anything,OFF", "MsgBLNK", NO_ERROR,
     "systemID=4;pingOnOff=OFF"},
    {"blnk_lower_case_state_rejected", "PTRVBLNK,4,1,on", "MsgBLNK", ERR_NMEA_FORMAT, ""},
    {"blnk_empty_state_rejected", "PTRVBLNK,4,1,", "MsgBLNK", ERR_NMEA_FORMAT, ""},

    // VBWF: only the speed and its status are read from the VBW shape.
    {"vbwf_other_vbw_fields_not_read", "PTRVVBWF,10.25,0.3,A,5.1,x,A,,V,,V", "MsgVBWF", NO_ERROR,
     "forwardAvrSpeed=10.25;dataStatus=A"},
    {"vbwf_speed_not_a_number_rejected", "PTRVVBWF,fast,,A,,,V,,V,,V", "MsgVBWF", ERR_NMEA_FORMAT, ""},

    // Unsigned members: a negative or oversized number is not stored wrapped around.
    {"datr_negative_calibration_leg_rejected", "PTRVDATR,,,,,,,,2.0,-1,0,0", "MsgDATR", ERR_NMEA_FORMAT, ""},
    {"dli_negative_depth_type_rejected", "PTRVDLI,0.00,0.000,-1,,,,,,,,", "MsgDLI", ERR_NMEA_FORMAT, ""},
    {"dli_depth_type_above_254_rejected", "PTRVDLI,0.00,0.000,300,,,,,,,,", "MsgDLI", ERR_NMEA_FORMAT, ""},

    {"mtwf_temperature_not_a_number_rejected", "PTRVMTWF,warm,C", "MsgMTWF", ERR_NMEA_FORMAT, ""},
};

// Same parsing as in the other test files: split on ';', cut each pair at its first '=', later
// duplicates win, empty text gives no entries.
std::map<QString, QString> expectedValues(const char* text)
{
    std::map<QString, QString> values;
    for (const QString& pair : QString::fromUtf8(text).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        values[pair.left(eq)] = pair.mid(eq + 1);
    }
    return values;
}

// Reset before each row so settings left by other tests do not change decoding.
class SensorSentenceReceived : public ::testing::TestWithParam<ReceivedCase>
{
protected:
    void SetUp() override { SentenceSettings::reset(); }
};

TEST_P(SensorSentenceReceived, DecodesOrRejects)
{
    const ReceivedCase& c = GetParam();
    // The body gets '$', its checksum and line end here, so rows are written without computed
    // checksums.
    const QString line = NmeaMessage::addCrcToMsgBuffer(QString::fromLatin1(c.body));
    std::unique_ptr<NmeaMessage> message(NmeaParser::parse(line));
    // A rejected line still yields its class, so the class is checked before the error.
    ASSERT_STREQ(message->layout().className, c.className);
    // ASSERT so a wrong error state stops the row before members are compared.
    ASSERT_EQ(message->errorType(), c.error);
    for (const auto& [name, value] : expectedValues(c.expected)) {
        const NmeaField* field = NmeaJson::findField(*message, name);
        ASSERT_NE(field, nullptr) << "no member " << name.toStdString();
        EXPECT_EQ(NmeaJson::fieldText(*message, *field), value) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, SensorSentenceReceived, ::testing::ValuesIn(RECEIVED), rowName<ReceivedCase>);

// ---------------------------------------------------------------------------------------
// Written sentences

struct WrittenCase
{
    const char* name;
    int configuredDecimals;
    // Called once per run, so each run gets a fresh message, owned by the unique_ptr in the test.
    std::function<NmeaMessage*()> make;
    const char* line;
};

void PrintTo(const WrittenCase& c, std::ostream* os)
{
    *os << c.line;
}

// Passing NA leaves the field empty on output; in DLR a direction computed from a missing
// component is left empty too, as the rows show.
constexpr float NA = NMEA_NA_FLOAT;

// Expected lines are complete with checksum and CRLF. The rows pin the unit's formats: TST speed
// is signed with two integer digits (5 gives +05.0, 0 gives +00.0), the CFG range offset is
// zero-padded to two digits, VBWF follows the configured decimals, and VBWX uses them for its VBW
// part only, its last speed keeping one decimal.
const WrittenCase WRITTEN[] = {
    {"snf_request_page_1", 2, [] { return new MsgSNF(1); }, "$PTRVSNF,1,*6A\r\n"},
    {"snf_request_page_2", 2, [] { return new MsgSNF(2); }, "$PTRVSNF,2,*69\r\n"},
    {"cfg_range_offset_two_digits_without_bottom_track", 2,
     [] { return new MsgCFG(4, 3, 1, 2, 5, QStringLiteral("1110"), 1, 2, 3, 0); },
     "$PTRVCFG,4,3,1,2,05,1110*42\r\n"},
    {"cfg_range_offset_already_two_digits", 2,
     [] { return new MsgCFG(4, 3, 1, 2, 12, QStringLiteral("0001"), 1, 2, 3, 0); },
     "$PTRVCFG,4,3,1,2,12,0001*44\r\n"},
    {"tst_speed_signed_two_digits", 2,
     [] { return new MsgTST(4, 3, 5.0f, QStringLiteral("1"), QStringLiteral("1110")); },
     "$PTRVTST,4,3,+05.0,1,1110*78\r\n"},
    {"tst_negative_speed", 2,
     [] { return new MsgTST(4, 3, -3.5f, QStringLiteral("0"), QStringLiteral("0001")); },
     "$PTRVTST,4,3,-03.5,0,0001*7C\r\n"},
    {"tst_zero_speed_has_plus_sign", 2,
     [] { return new MsgTST(4, 2, 0.0f, QString(), QStringLiteral("0000")); },
     "$PTRVTST,4,2,+00.0,,0000*4C\r\n"},
    {"dlr_port_component_is_270_missing_component_is_empty", 2,
     [] { return new MsgDLR(0.0f, -1.0f, 1.0f, NA, 0.5f, 0.5f, 4.9f, true, false); },
     "$PTRVDLR,0.00,-1.00,1.00,270.0,,0.50,0.50,,4.9,1,0*4C\r\n"},
    {"dlr_ahead_is_0_astern_is_180", 2,
     [] { return new MsgDLR(5.0f, 0.0f, 5.0f, -5.0f, 0.0f, 5.0f, NA, false, true); },
     "$PTRVDLR,5.00,0.00,5.00,0.0,-5.00,0.00,5.00,180.0,,0,1*53\r\n"},
    {"vbwf_two_configured_decimals", 2, [] { return new MsgVBWF(10.25f, QStringLiteral("A")); },
     "$PTRVVBWF,10.25,,A,,,V,,V,,V*3A\r\n"},
    {"vbwf_one_configured_decimal", 1, [] { return new MsgVBWF(5.3f, QStringLiteral("V")); },
     "$PTRVVBWF,5.3,,V,,,V,,V,,V*2D\r\n"},
    {"vbwx_configured_decimals_for_vbw_part_only", 2,
     [] {
         // One status text shared by all six status arguments.
         const QString a = QStringLiteral("A");
         return new MsgVBWX(5.0f, -0.1f, a, 5.1f, -0.2f, a, -0.3f, a, -0.4f, a, 4.9f, a);
     },
     "$PTRVVBWX,5.00,-0.10,A,5.10,-0.20,A,-0.30,A,-0.40,A,4.9,A*7C\r\n"},
};

// Reset both before and after, because each row changes the configured decimals, which other
// suites would otherwise inherit.
class SensorSentenceWritten : public ::testing::TestWithParam<WrittenCase>
{
protected:
    void SetUp() override { SentenceSettings::reset(); }
    void TearDown() override { SentenceSettings::reset(); }
};

TEST_P(SensorSentenceWritten, WritesTheLine)
{
    const WrittenCase& c = GetParam();
    // Set before the message is built, so the configured count is in place whether the class reads
    // it at construction or when formatting.
    SentenceSettings::setNumberOfDecimals(c.configuredDecimals);
    std::unique_ptr<NmeaMessage> message(c.make());
    // getMsgBuffer gives the whole written line, address to line end.
    EXPECT_EQ(message->getMsgBuffer().toStdString(), c.line);
}

INSTANTIATE_TEST_SUITE_P(Lines, SensorSentenceWritten, ::testing::ValuesIn(WRITTEN), rowName<WrittenCase>);

// ---------------------------------------------------------------------------------------
// Value constructors

struct DirectionCase
{
    const char* name;
    float longitudinal;
    float transverse;
    float degrees;
};

class DlrDirection : public ::testing::TestWithParam<DirectionCase>
{
};

TEST_P(DlrDirection, ClockwiseFromAheadForWaterAndGround)
{
    const DirectionCase& c = GetParam();
    // Water and ground get the same components and every other value is NA, so both derived
    // directions must match one expected angle.
    const MsgDLR dlr(c.longitudinal, c.transverse, NA, c.longitudinal, c.transverse, NA, NA, false, false);
    // The expected angles run clockwise from ahead in [0, 360): each row equals atan2(transverse,
    // longitudinal) in degrees, plus 360 when negative, so (1, -1) gives -45 and then 315.
    EXPECT_NEAR(dlr.speedToWater_RV2_Direction, c.degrees, 1e-3f);
    EXPECT_NEAR(dlr.speedToGround_RV2_Direction, c.degrees, 1e-3f);
}

// One row for each of the four axis directions, plus one diagonal.
INSTANTIATE_TEST_SUITE_P(Quadrants, DlrDirection,
                         ::testing::Values(DirectionCase{"ahead", 1.0f, 0.0f, 0.0f},
                                           DirectionCase{"starboard", 0.0f, 1.0f, 90.0f},
                                           DirectionCase{"astern", -1.0f, 0.0f, 180.0f},
                                           DirectionCase{"port", 0.0f, -1.0f, 270.0f},
                                           DirectionCase{"ahead_to_port", 1.0f, -1.0f, 315.0f}),
                         rowName<DirectionCase>);

// The page-one constructor gets beam scalings 150 and 98 and stores them as factors 1.5 and 0.98,
// that is divided by 100, while the firmware revision is kept as given.
TEST(SnfPageOneValues, BeamScalingsStoredAsFactors)
{
    const MsgSNF snf(4, QStringLiteral("1-16"), QStringLiteral("A9"), 2.14f, 150.0f, 98.0f, 0.5f, 1.02f,
                     QStringLiteral("1000"));
    // The page-one constructor sets the sentence type itself; no page number is passed.
    EXPECT_EQ(snf.sentenceType, 1);
    EXPECT_FLOAT_EQ(snf.scalingForBeam1, 1.5f);
    EXPECT_FLOAT_EQ(snf.scalingForBeam2, 0.98f);
    EXPECT_FLOAT_EQ(snf.firmwereRev, 2.14f);
}

} // namespace
