// Edge cases of the sentence classes beyond their samples.
#include "msgcur.h"
#include "msgddc.h"
#include "msgdpt.h"
#include "msggga.h"
#include "msgmtw.h"
#include "msgrmc.h"
#include "msgvbw.h"
#include "msgver.h"
#include "msgvhw.h"
#include "msgvlw.h"
#include "msgzda.h"
#include "nmeajson.h"
#include "nmeaparser.h"
#include "sentencesettings.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Parses "member=value;..." as in the other test files: cut at the first '=', later duplicates
// overwrite, empty text gives no entries.
std::map<QString, QString> expectedValues(const char* text)
{
    std::map<QString, QString> values;
    for (const QString& pair : QString::fromUtf8(text).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        values[pair.left(eq)] = pair.mid(eq + 1);
    }
    return values;
}

// Test rows are named after what they show.
template <class Case> std::string rowName(const ::testing::TestParamInfo<Case>& row)
{
    // The name is used as the gtest test name, so it must be unique within its table and use only
    // letters, digits and '_'.
    return row.param.name;
}

// Frames the body with '$', checksum and line end, then parses it; the caller owns the result
// through the returned pointer.
std::unique_ptr<NmeaMessage> parseBody(const char* body)
{
    return std::unique_ptr<NmeaMessage>(
        NmeaParser::parse(NmeaMessage::addCrcToMsgBuffer(QLatin1String(body))));
}

// ---------------------------------------------------------------------------------------
// Received lines: optional trailing fields, accepted counts and field checks.

struct DecodeCase
{
    const char* name;
    const char* body; // address and fields, framed by the test
    const char* className;
    NmeaMessageErrorType error;
    const char* expected; // members after decoding, "member=value;..."
};

// Failures print the body being decoded.
void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.body;
}

class StandardSentenceDecoding : public ::testing::TestWithParam<DecodeCase>
{
protected:
    void SetUp() override { SentenceSettings::reset(); }
};

TEST_P(StandardSentenceDecoding, GivesTheExpectedMembersOrFormatError)
{
    const DecodeCase& c = GetParam();
    const std::unique_ptr<NmeaMessage> message = parseBody(c.body);
    // A rejected line still yields its class, so the class is checked first with ASSERT.
    ASSERT_STREQ(message->layout().className, c.className);
    // EXPECT rather than ASSERT, so the member checks still run; rejected rows list none.
    EXPECT_EQ(message->errorType(), c.error);
    for (const auto& [name, value] : expectedValues(c.expected)) {
        const NmeaField* field = NmeaJson::findField(*message, name);
        ASSERT_NE(field, nullptr) << "no member " << name.toStdString();
        EXPECT_EQ(NmeaJson::fieldText(*message, *field), value) << name.toStdString();
    }
}

// Rows pin field counts and field checks: RMC with 12 or 14 fields decodes only the first 11,
// leaving mode and status empty; DPT with two fields leaves the maximum depth not available; DDC
// brightness outside 0..99, or unreadable, becomes not available without an error; VER with no
// fields at all is a request.
const DecodeCase DECODE_CASES[] = {
    {"rmc_twelve_fields_leave_mode_and_status_empty",
     "GPRMC,123519,A,4807.04,N,11131.00,E,22.4,84.4,230394,3.1,W,A", "MsgRMC", NO_ERROR,
     "magneticVariation=3.1;magVarEastOrWest=W;modeIndicator=;navigationalStatus="},
    {"rmc_fourteen_fields_decode_only_eleven",
     "GPRMC,123519,A,4807.04,N,11131.00,E,22.4,84.4,230394,3.1,W,A,S,X", "MsgRMC", NO_ERROR,
     "magVarEastOrWest=W;modeIndicator=;navigationalStatus="},
    {"rmc_ten_fields_rejected", "GPRMC,123519,A,4807.04,N,11131.00,E,22.4,84.4,230394,3.1", "MsgRMC",
     ERR_NMEA_FORMAT, ""},
    {"rmc_non_numeric_latitude_rejected", "GPRMC,123519,A,48O7.04,N,11131.00,E,22.4,84.4,230394,3.1,W",
     "MsgRMC", ERR_NMEA_FORMAT, ""},
    {"dpt_two_fields_max_depth_not_available", "SDDPT,3.60,-0.50", "MsgDPT", NO_ERROR,
     "waterDepth=3.6;transducerOffset=-0.5;maximumDepth=null"},
    {"dpt_four_fields_third_not_decoded", "SDDPT,3.60,-0.50,100.00,X", "MsgDPT", NO_ERROR,
     "waterDepth=3.6;maximumDepth=null"},
    {"dpt_one_field_rejected", "SDDPT,3.60", "MsgDPT", ERR_NMEA_FORMAT, ""},
    {"dpt_keeps_received_talker", "SDDPT,3.60,-0.50,100.00", "MsgDPT", NO_ERROR, "maximumDepth=100"},
    {"gga_thirteen_fields_no_differential", "GPGGA,123519,4807.04,N,11131.00,E,2,08,0.9,545.4,M,46.9,M,2.5",
     "MsgGGA", NO_ERROR, "unitsOfGeoidals=M;ageOfGpsData=null;difRefStationID=null"},
    {"gga_station_beyond_int_range_rejected",
     "GPGGA,123519,4807.04,N,11131.00,E,2,08,0.9,545.4,M,46.9,M,2.5,99999999999", "MsgGGA", ERR_NMEA_FORMAT,
     ""},
    {"gll_six_fields_position_only", "GPGLL,4916.45,N,12311.12,W,225444,A", "MsgGLL", NO_ERROR,
     "eastOrWest=W;utcOfPosition=;status=;modeIndicator="},
    {"vtg_ten_fields_mode_not_decoded", "GPVTG,54.7,T,34.4,M,5.5,N,10.2,K,A,X", "MsgVTG", NO_ERROR,
     "kilometers=K;modeIndicator="},
    {"zda_seven_fields_minutes_not_decoded", "GPZDA,201530.00,04,07,2002,-5,30,X", "MsgZDA", NO_ERROR,
     "localZoneHours=-5;LocalZoneMinutes=null"},
    {"zda_four_fields_rejected", "GPZDA,201530.00,04,07,2002", "MsgZDA", ERR_NMEA_FORMAT, ""},
    {"hdg_deviation_direction_x_rejected", "HCHDG,98.3,0.5,X,12.6,W", "MsgHDG", ERR_NMEA_FORMAT, ""},
    {"hdg_lower_case_variation_direction_rejected", "HCHDG,98.3,0.5,E,12.6,w", "MsgHDG", ERR_NMEA_FORMAT, ""},
    {"hdg_empty_directions_accepted", "HCHDG,98.3,,,,", "MsgHDG", NO_ERROR,
     "magneticSensorHeading=98.3;magneticDeviationEW=;magneticVariation=null;magneticVariationEW="},
    {"ddc_brightness_150_not_available", "ECDDC,D,150,D,R", "MsgDDC", NO_ERROR,
     "brightnes=null;coulorPalette=D;statusFlag=R"},
    {"ddc_negative_brightness_not_available", "ECDDC,N,-1,N,R", "MsgDDC", NO_ERROR, "brightnes=null"},
    {"ddc_brightness_range_ends_kept", "ECDDC,D,99,D,R", "MsgDDC", NO_ERROR, "brightnes=99"},
    {"ddc_zero_brightness_kept", "ECDDC,O,0,O,R", "MsgDDC", NO_ERROR, "brightnes=0"},
    {"ddc_unreadable_brightness_not_an_error", "ECDDC,D,5O,D,R", "MsgDDC", NO_ERROR,
     "dispDimmPreset=D;brightnes=null;statusFlag=R"},
    {"ddc_two_fields_command_defaults", "ECDDC,K,5", "MsgDDC", NO_ERROR,
     "dispDimmPreset=K;brightnes=5;coulorPalette=;statusFlag=C"},
    {"ddc_three_fields_ignore_palette", "ECDDC,K,5,K", "MsgDDC", NO_ERROR, "coulorPalette=;statusFlag=C"},
    {"ddc_five_fields_ignore_palette_and_flag", "ECDDC,K,5,K,R,X", "MsgDDC", NO_ERROR,
     "brightnes=5;coulorPalette=;statusFlag=C"},
    {"ddc_one_field_rejected", "ECDDC,K", "MsgDDC", ERR_NMEA_FORMAT, ""},
    {"ver_without_fields_is_a_request", "PTRVVER", "MsgVER", NO_ERROR,
     "uniqueIdentifier=Request;totalNumberOfSentences=null;softwareRevision="},
    {"ver_talker_request_also_accepted", "IIVER", "MsgVER", NO_ERROR, "uniqueIdentifier=Request"},
    {"ver_one_empty_field_rejected", "PTRVVER,", "MsgVER", ERR_NMEA_FORMAT, ""},
    {"ver_nine_fields_rejected", "PTRVVER,1,1,VD,TRV,RV2-0001,12345,MX44,1.0.14,B", "MsgVER", ERR_NMEA_FORMAT,
     ""},
    {"ver_received_revision_kept_whole", "PTRVVER,1,1,VD,TRV,RV2-0001,12345,MX44,1.2.3.4,B,0", "MsgVER",
     NO_ERROR, "softwareRevision=1.2.3.4;uniqueIdentifier=RV2-0001"},
};

INSTANTIATE_TEST_SUITE_P(Received, StandardSentenceDecoding, ::testing::ValuesIn(DECODE_CASES),
                         rowName<DecodeCase>);

// Decoding two fields through setParams succeeds and clears a paired-device flag set earlier, so a
// reused object does not keep reporting the old sender.
TEST(StandardSentenceDecoding, DdcDecodingForgetsAnEarlierPairedSender)
{
    MsgDDC ddc;
    ddc.setFromPairedDevice(true);
    EXPECT_TRUE(ddc.setParams(QStringList{QStringLiteral("N"), QStringLiteral("20")}));
    EXPECT_FALSE(ddc.getFromPairedDevice());
}

// ---------------------------------------------------------------------------------------
// Output: addresses, configured talker and decimals, zero padding, empty fields.

struct EncodeCase
{
    const char* name;
    const char* talker; // configured source talker
    int decimals;       // configured number of decimals
    // A plain function pointer, so each row's lambda must capture nothing.
    NmeaMessage* (*make)();
    const char* line;
};

// Failures print the row name, since the made object cannot be printed.
void PrintTo(const EncodeCase& c, std::ostream* os)
{
    *os << c.name;
}

// A received sentence formatted again, as an output path does with a forwarded copy.
NmeaMessage* reformatted(const char* body)
{
    // The parsed original is released when the function returns; the caller owns the returned
    // clone.
    const std::unique_ptr<NmeaMessage> received = parseBody(body);
    NmeaMessage* copy = received->clone();
    // Clearing the kept received text makes getMsgBuffer format the clone from its members, which
    // is how the rows below see the written form of a received sentence.
    copy->m_message.clear();
    return copy;
}

class StandardSentenceEncoding : public ::testing::TestWithParam<EncodeCase>
{
protected:
    // Only TearDown resets: each row sets talker and decimals itself before building, and the
    // reset keeps them from reaching later tests.
    void TearDown() override { SentenceSettings::reset(); }
};

TEST_P(StandardSentenceEncoding, WritesTheExpectedLine)
{
    const EncodeCase& c = GetParam();
    // Set before make so the message is built with the configured talker and decimals in place.
    SentenceSettings::setSourceTalker(QLatin1String(c.talker));
    SentenceSettings::setNumberOfDecimals(c.decimals);
    const std::unique_ptr<NmeaMessage> message(c.make());
    // Table lines omit the line end; it is appended here.
    EXPECT_EQ(message->getMsgBuffer().toStdString(), std::string(c.line) + "\r\n");
}

// NA marks a missing float; the rows show it written as an empty field.
constexpr float NA = NMEA_NA_FLOAT;

// Rows show fixed addresses: DPT always goes out as II, a DDC built here as VM, VER with the
// proprietary PTRV address, while a reformatted received DDC keeps its EC talker. With one decimal
// VHW writes speeds 5.0 and 9.3 but keeps headings 45.0 and 43.0; ZDA pads day, month and zone
// fields to two digits but writes -5 with its sign and no padding.
const EncodeCase ENCODE_CASES[] = {
    {"vhw_source_talker_and_configured_decimals", "GP", 2,
     []() -> NmeaMessage* { return new MsgVHW(45.0f, "T", 43.0f, "M", 5.0f, "N", 9.26f, "K"); },
     "$GPVHW,45.0,T,43.0,M,5.00,N,9.26,K*4C"},
    {"vhw_one_configured_decimal_leaves_headings_alone", "VD", 1,
     []() -> NmeaMessage* { return new MsgVHW(45.0f, "T", 43.0f, "M", 5.0f, "N", 9.26f, "K"); },
     "$VDVHW,45.0,T,43.0,M,5.0,N,9.3,K*4E"},
    {"vlw_missing_ground_distances_empty", "GP", 2,
     []() -> NmeaMessage* { return new MsgVLW(1234.56f, "N", 12.34f, "N", NA, "N", NA, "N"); },
     "$GPVLW,1234.56,N,12.34,N,,N,,N*59"},
    {"cur_only_speed_follows_configured_decimals", "GP", 2,
     []() -> NmeaMessage* { return new MsgCUR("A", 1, 1, 5.0f, 45.0f, "T", 1.25f, 10.0f, 123.4f, "T", "B"); },
     "$GPCUR,A,1,1,5.0,45.0,T,1.25,10.0,123.4,T,B*65"},
    {"mtw_source_talker", "GP", 2, []() -> NmeaMessage* { return new MsgMTW(-1.5f, "C"); },
     "$GPMTW,-1.5,C*1D"},
    {"gga_missing_differential_fields_empty", "GP", 2,
     []() -> NmeaMessage* {
         // The NA age and the NMEA_NA_INT station become the two empty trailing fields.
         return new MsgGGA("123519", 4807.04f, "N", 11131.0f, "E", 1, 12, 0.9f, 545.4f, "M", 46.9f, "M", NA,
                           NMEA_NA_INT);
     },
     "$GPGGA,123519,4807.04,N,11131.00,E,1,12,0.9,545.4,M,46.9,M,,*42"},
    {"dpt_always_talker_ii", "GP", 2, []() -> NmeaMessage* { return new MsgDPT(3.6f, -0.5f, NA); },
     "$IIDPT,3.60,-0.50,*41"},
    {"dpt_talker_set_later_still_ii", "GP", 2,
     []() -> NmeaMessage* {
         // A talker set after construction still does not change the II address.
         auto* dpt = new MsgDPT(3.6f, -0.5f, NA);
         dpt->setTalkerID(QStringLiteral("SD"));
         return dpt;
     },
     "$IIDPT,3.60,-0.50,*41"},
    {"dpt_two_received_fields_written_with_empty_third", "VD", 2,
     [] { return reformatted("SDDPT,3.60,-0.50"); }, "$IIDPT,3.60,-0.50,*41"},
    {"ddc_talker_vm", "GP", 2, []() -> NmeaMessage* { return new MsgDDC("N", 20, "N", "R"); },
     "$VMDDC,N,20,N,R*08"},
    {"ddc_brightness_150_written_empty", "GP", 2,
     []() -> NmeaMessage* { return new MsgDDC("D", 150, "D", "C"); }, "$VMDDC,D,,D,C*1B"},
    {"ddc_received_brightness_150_written_empty", "VD", 2, [] { return reformatted("ECDDC,D,150,D,C"); },
     "$ECDDC,D,,D,C*06"},
    {"rmc_twelve_received_fields_written_in_full_form", "VD", 2,
     [] { return reformatted("GPRMC,123519,A,4807.04,N,11131.00,E,22.4,84.4,230394,3.1,W,A"); },
     "$GPRMC,123519,A,4807.04,N,11131.00,E,22.4,84.4,230394,3.1,W,,*64"},
    {"ver_proprietary_address_and_short_revision", "GP", 2,
     []() -> NmeaMessage* {
         return new MsgVER(1, 1, "VD", "TRV", "RV2-0001", "12345", "MX44", "1.0.14.5", "B", 0);
     },
     "$PTRVVER,1,1,VD,TRV,RV2-0001,12345,MX44,1.0.14,B,0*4B"},
    {"zda_single_digit_day_and_month_padded", "GP", 2,
     []() -> NmeaMessage* { return new MsgZDA("201530.00", 5, 7, 2024, 0, 0); },
     "$GPZDA,201530.00,05,07,2024,00,00*65"},
    {"zda_negative_zone_hours_sign_first", "GP", 2,
     []() -> NmeaMessage* { return new MsgZDA("201530.00", 15, 12, 2024, -5, 30); },
     "$GPZDA,201530.00,15,12,2024,-5,30*7B"},
    {"zda_negative_two_digit_zone_hours", "GP", 2,
     []() -> NmeaMessage* { return new MsgZDA("201530.00", 15, 12, 2024, -11, 0); },
     "$GPZDA,201530.00,15,12,2024,-11,00*4D"},
    {"zda_missing_zone_minutes_empty", "GP", 2,
     []() -> NmeaMessage* { return new MsgZDA("201530.00", 3, 1, 2024, 1, NMEA_NA_INT); },
     "$GPZDA,201530.00,03,01,2024,01,*64"},
};

INSTANTIATE_TEST_SUITE_P(Output, StandardSentenceEncoding, ::testing::ValuesIn(ENCODE_CASES),
                         rowName<EncodeCase>);

// ---------------------------------------------------------------------------------------
// The formatted text is cached; only a change of decimals formats it again.

TEST(StandardSentenceEncoding, VbwDecimalsChangeReformatsTheCachedText)
{
    // No fixture here, so settings are reset by hand; after the reset the talker is VD and two
    // decimals are used, as the expected line shows.
    SentenceSettings::reset();
    MsgVBW vbw(5.0f, -0.1f, "A", 5.1f, -0.2f, "A", -0.3f, "A", -0.4f, "A");
    EXPECT_EQ(vbw.getMsgBuffer(), QLatin1String("$VDVBW,5.00,-0.10,A,5.10,-0.20,A,-0.30,A,-0.40,A*54\r\n"));

    // The cached text never outlives a change of the values it was made from.
    vbw.longitudinalWaterSpeed = 6.0f;
    // Changing a public member directly is enough for getMsgBuffer to format again; the expected
    // line is framed by addCrcToMsgBuffer instead of a hard-coded checksum.
    EXPECT_EQ(vbw.getMsgBuffer(), NmeaMessage::addCrcToMsgBuffer(
                                      QStringLiteral("VDVBW,6.00,-0.10,A,5.10,-0.20,A,-0.30,A,-0.40,A")));

    // Going from two decimals to one formats every value again, so 6.00 becomes 6.0 and -0.10
    // becomes -0.1.
    vbw.setNumber_of_decimals(1);
    EXPECT_EQ(vbw.getMsgBuffer(), QLatin1String("$VDVBW,6.0,-0.1,A,5.1,-0.2,A,-0.3,A,-0.4,A*57\r\n"));
}

// ---------------------------------------------------------------------------------------
// VER's revision keeps at most three parts.

struct RevisionCase
{
    const char* name;
    const char* given;
    const char* sent;
};

// Quoted so an empty revision shows up as "".
void PrintTo(const RevisionCase& c, std::ostream* os)
{
    *os << '"' << c.given << '"';
}

class VerRevision : public ::testing::TestWithParam<RevisionCase>
{
};

TEST_P(VerRevision, KeepsTheTextBeforeTheThirdPoint)
{
    const RevisionCase& c = GetParam();
    const MsgVER ver(1, 1, "VD", "TRV", "RV2-0001", "12345", "MX44", QLatin1String(c.given), "B", 0);
    // softwareRevision is read right after construction, so the cut happens in the constructor,
    // before any formatting.
    EXPECT_EQ(ver.softwareRevision, QLatin1String(c.sent));
}

const RevisionCase REVISION_CASES[] = {
    {"build_number_dropped", "1.2.3.4", "1.2.3"},
    {"many_parts_cut_at_third_point", "1.2.3.4.5", "1.2.3"},
    {"multi_digit_parts", "10.20.300.4000", "10.20.300"},
    {"three_parts_kept", "1.0.14", "1.0.14"},
    {"two_parts_kept", "2.1", "2.1"},
    {"trailing_third_point_removed", "1.2.3.", "1.2.3"},
    {"no_point_kept", "R004", "R004"},
    {"empty_kept", "", ""},
};

INSTANTIATE_TEST_SUITE_P(ValueConstructor, VerRevision, ::testing::ValuesIn(REVISION_CASES),
                         rowName<RevisionCase>);

} // namespace
