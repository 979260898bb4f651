// Edge cases of the display and configuration sentences beyond their samples.
#include "msgcfgr.h"
#include "msgcommands.h"
#include "msgdirospeed.h"
#include "msgdirotemp.h"
#include "msgerrortable.h"
#include "msggcf.h"
#include "msgicm.h"
#include "msgidm.h"
#include "msgrcf.h"
#include "msgrsh.h"
#include "msgrsto.h"
#include "msgrstt.h"
#include "msgrus.h"
#include "msgscf.h"
#include "msgtam.h"
#include "nmeajson.h"
#include "nmeaparser.h"
#include "sentencesettings.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string_view>

namespace {

template <class Case> std::string rowName(const ::testing::TestParamInfo<Case>& info)
{
    // Gives each instantiated row the test name stored in its name member, so a failure reads as
    // the row name rather than an index; gtest accepts such names only if they are unique and use
    // letters, digits and underscores.
    return info.param.name;
}

std::string_view printable(std::string_view line)
{
    // Cuts the line at the first carriage return so CR LF does not end up in gtest's output. find
    // returns npos when there is none, and substr(0, npos) keeps the whole line, as for the encode
    // row whose expected line is empty.
    return line.substr(0, line.find('\r'));
}

// A received line and the outcome of decoding it.
struct DecodeCase
{
    const char* name;
    const char* line;
    // Expected layout().className, compared as C strings. A sentence type that is only ever sent,
    // such as CFGR or RUS, is expected to come back as MsgUnknown here.
    const char* className;
    // A failed decode keeps its class and only sets this error, so class and error are checked
    // separately.
    NmeaMessageErrorType error;
};

// Lets gtest show the received line instead of the raw bytes of the struct when it prints a
// parameter.
void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << printable(c.line);
}

class ConfigSentenceDecoding : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(ConfigSentenceDecoding, GivesItsClassWithTheExpectedError)
{
    const DecodeCase& c = GetParam();
    // The line goes in as Latin-1 text with its checksum and CR LF, and the unique_ptr owns the
    // returned object.
    std::unique_ptr<NmeaMessage> message(NmeaParser::parse(QString::fromLatin1(c.line)));
    EXPECT_STREQ(message->layout().className, c.className);
    EXPECT_EQ(message->errorType(), c.error);
}

// Each row changes one field of an otherwise valid line. CPPC counts only 1 as an acknowledgement,
// so 0 and an empty field are format errors. SCF rejects a group outside 0 to 255. GCF accepts
// extra fields, RCF keeps its class without an error, and a talker form such as $VD01 still
// decodes as MsgDiroSpeed.
const DecodeCase DECODE_CASES[] = {
    {"icm_with_only_the_version", "$PTRVICM,0*5B\r\n", "MsgICM", ERR_NMEA_FORMAT},
    {"icm_parameter_not_a_number", "$PTRVICM,0,18,1,x*37\r\n", "MsgICM", ERR_NMEA_FORMAT},
    {"cppc_zero_is_no_acknowledgement", "$PTRVCPPC,0*1C\r\n", "MsgCPPC", ERR_NMEA_FORMAT},
    {"cppc_one_is_an_acknowledgement", "$PTRVCPPC,1*1D\r\n", "MsgCPPC", NO_ERROR},
    {"cppc_empty_is_no_acknowledgement", "$PTRVCPPC,*2C\r\n", "MsgCPPC", ERR_NMEA_FORMAT},
    {"slp_without_sleep_value", "$PTRVSLP,II0002,*4D\r\n", "MsgSLP", ERR_NMEA_FORMAT},
    {"scf_negative_group", "$PTRVSCF,SPEEDLOG,192,168,1,20,VD0001,0001,-1*6D\r\n", "MsgSCF", ERR_NMEA_FORMAT},
    {"scf_group_beyond_eight_bits", "$PTRVSCF,SPEEDLOG,192,168,1,20,VD0001,0001,256*40\r\n", "MsgSCF",
     ERR_NMEA_FORMAT},
    {"errorcode_negative_count", "$PTRVERRORCODE,76,-1*48\r\n", "MsgERRORCODE", ERR_NMEA_FORMAT},
    {"gcf_with_extra_fields", "$PTRVGCF,1,2*41\r\n", "MsgGCF", NO_ERROR},
    {"rcf_is_not_decoded_and_not_an_error", "$PTRVRCF,136,SL*7C\r\n", "MsgRCF", NO_ERROR},
    {"cfgr_received_is_unknown", "$PTRVCFGR,1,136,SPEEDLOG,12345,1.0.14.5,5678,2.1*35\r\n", "MsgUnknown",
     NO_ERROR},
    {"rus_received_is_unknown", "$PTRVRUS,0,100,SUCESS*79\r\n", "MsgUnknown", NO_ERROR},
    {"talker_form_of_01", "$VD01,+1234*10\r\n", "MsgDiroSpeed", NO_ERROR},
};

// Passing rowName<DecodeCase> names each generated test after its row.
INSTANTIATE_TEST_SUITE_P(Rows, ConfigSentenceDecoding, ::testing::ValuesIn(DECODE_CASES),
                         rowName<DecodeCase>);

// A received line and the text of one decoded member.
struct MemberCase
{
    const char* name;
    const char* line;
    // Name handed to NmeaJson::findField to locate one member of the decoded object.
    const char* member;
    // Expected NmeaJson::fieldText output. A not-available number prints as null. An int list
    // shows a missing element as null, while a text list keeps it as empty text.
    const char* value;
};

void PrintTo(const MemberCase& c, std::ostream* os)
{
    *os << printable(c.line);
}

class ConfigSentenceMembers : public ::testing::TestWithParam<MemberCase>
{
};

TEST_P(ConfigSentenceMembers, HoldTheDecodedValue)
{
    const MemberCase& c = GetParam();
    std::unique_ptr<NmeaMessage> message(NmeaParser::parse(QString::fromLatin1(c.line)));
    // ASSERT stops the row here, so members of an object that failed to decode are never compared.
    ASSERT_EQ(message->errorType(), NO_ERROR);
    const NmeaField* field = NmeaJson::findField(*message, QString::fromLatin1(c.member));
    // Stops before the dereference below when no member has that name.
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(NmeaJson::fieldText(*message, *field).toStdString(), c.value);
}

// Worked scalings: PTRV01 reads 1234 as hundredths, giving 12.34, and PTRV06 reads -25 as tenths,
// giving -2.5. An empty speed field stays not available and prints null. SLP treats 5, like any
// non-zero value, as true. SCF joins its four octet fields into one dotted address.
const MemberCase MEMBER_CASES[] = {
    {"icm_empty_parameter_is_not_available", "$PTRVICM,0,18,1,,3*50\r\n", "msgParameters", "[1,null,3]"},
    {"idm_parameters_kept_as_text", "$PTRVIDM,0,10,SPEEDLOG,,OFF*11\r\n", "msgParameters", "[SPEEDLOG,,OFF]"},
    {"scf_octets_joined_into_the_address", "$PTRVSCF,SPEEDLOG,192,168,1,20,VD0001,0001,4*45\r\n", "ip",
     "192.168.1.20"},
    {"scf_empty_group_is_not_available", "$PTRVSCF,SPEEDLOG,192,168,1,20,VD0001,0001,*71\r\n", "group",
     "null"},
    {"slp_any_non_zero_value_sleeps", "$PTRVSLP,II0002,5*78\r\n", "setToSleep", "true"},
    {"speed_in_hundredths", "$PTRV01,1234*29\r\n", "speedAverageWithDecimal", "12.34"},
    {"missing_speed_stays_missing", "$PTRV01,*2D\r\n", "speedAverageWithDecimal", "null"},
    {"temperature_in_tenths", "$PTRV06,-25*00\r\n", "temperatureWithDecimal", "-2.5"},
    {"maca_takes_the_first_field", "$PTRVMACA,00:1E:C0:12:34:56,X*6C\r\n", "macAddress", "00:1E:C0:12:34:56"},
};

INSTANTIATE_TEST_SUITE_P(Rows, ConfigSentenceMembers, ::testing::ValuesIn(MEMBER_CASES), rowName<MemberCase>);

// An object built for output and the line it is written as.
struct EncodeCase
{
    const char* name;
    // Called once per test run, and the result goes into a unique_ptr, so each factory must return
    // a new heap object.
    std::function<NmeaMessage*()> make;
    // Whole expected getMsgBuffer text with checksum and CR LF. It is empty for a class that
    // writes nothing, as SCF.
    const char* line;
};

void PrintTo(const EncodeCase& c, std::ostream* os)
{
    *os << printable(c.line);
}

class ConfigSentenceEncoding : public ::testing::TestWithParam<EncodeCase>
{
protected:
    // Every row starts from the settings reset() sets, so output formatting does not depend on
    // what an earlier test changed.
    void SetUp() override { SentenceSettings::reset(); }
};

TEST_P(ConfigSentenceEncoding, WritesTheLine)
{
    const EncodeCase& c = GetParam();
    std::unique_ptr<NmeaMessage> message(c.make());
    EXPECT_EQ(message->getMsgBuffer().toStdString(), c.line);
}

// Parses the line, clones the result and hands the clone to the caller, who owns it; the parsed
// object is deleted on return. Writing the same decimal count back makes getMsgBuffer format from
// the decoded fields again. The row then shows how received values are written back, for example
// SLP 5 coming out as 1.
NmeaMessage* reencoded(const char* line)
{
    std::unique_ptr<NmeaMessage> parsed(NmeaParser::parse(QString::fromLatin1(line)));
    NmeaMessage* copy = parsed->clone();
    copy->setNumber_of_decimals(copy->number_of_decimals()); // drops the received text
    return copy;
}

const EncodeCase ENCODE_CASES[] = {
    {"icm_missing_parameter_written_empty",
     [] {
         // NMEA_NA_INT in the middle of the list becomes an empty field, giving 1,,3 after the
         // fields 0 and 18.
         return new MsgICM(CalibrationCommand, {1, NMEA_NA_INT, 3});
     },
     "$PTRVICM,0,18,1,,3*50\r\n"},
    {"icm_received_missing_parameter_written_back_empty",
     [] { return reencoded("$PTRVICM,0,18,1,,3*50\r\n"); }, "$PTRVICM,0,18,1,,3*50\r\n"},
    {"idm_text_parameters",
     [] {
         // Text parameters are written as given, the blank inside Self test included, after the
         // fields 0 and 99.
         return new MsgIDM(StartDiagnosticsTest, {QStringLiteral("Self test"), QStringLiteral("Finished")});
     },
     "$PTRVIDM,0,99,Self test,Finished*48\r\n"},
    {"rcf_address_in_four_fields_version_before_group",
     [] {
         return new MsgRCF(136, QStringLiteral("SL"), QStringLiteral("12345"), QStringLiteral("10.0.0.5"),
                           QStringLiteral("001EC0123456"), QStringLiteral("VD0001"), QStringLiteral("VD0002"),
                           4, QStringLiteral("1.0.14"), QStringLiteral("5678"), QStringLiteral("2.1"));
     },
     "$PTRVRCF,136,SL,12345,10,0,0,5,001EC0123456,VD0001,VD0002,1.0.14,4,5678,2.1*6B\r\n"},
    {"cfgr_part_1_identity",
     [] {
         // 0x88 is written in decimal as 136, after the part number 1 that this identity form
         // carries.
         return new MsgCFGR(0x88, QStringLiteral("SPEEDLOG"), QStringLiteral("12345"),
                            QStringLiteral("1.0.14.5"), QStringLiteral("5678"), QStringLiteral("2.1"));
     },
     "$PTRVCFGR,1,136,SPEEDLOG,12345,1.0.14.5,5678,2.1*35\r\n"},
    {"cfgr_part_2_network",
     [] {
         // This network form is part 2: the address is split into four octet fields while the mask
         // stays dotted, and the empty QString becomes an empty field before the group 4.
         return new MsgCFGR(QStringLiteral("192.168.1.20"), QStringLiteral("255.255.255.0"),
                            QStringLiteral("0001"), QString(), 4);
     },
     "$PTRVCFGR,2,192,168,1,20,255.255.255.0,0001,,4*21\r\n"},
    {"slp_non_zero_written_as_one", [] { return reencoded("$PTRVSLP,II0002,5*78\r\n"); },
     "$PTRVSLP,II0002,1*7C\r\n"},
    {"gcf_body_ends_with_separator", [] { return new MsgGCF; }, "$PTRVGCF,*6E\r\n"},
    {"gcf_received_without_separator_written_with_it", [] { return reencoded("$PTRVGCF*42\r\n"); },
     "$PTRVGCF,*6E\r\n"},
    {"rstt_body_ends_with_separator", [] { return new MsgRSTT; }, "$PTRVRSTT,*2D\r\n"},
    {"rsto_body_ends_with_separator", [] { return new MsgRSTO; }, "$PTRVRSTO,*36\r\n"},
    {"rsh_body_ends_with_separator", [] { return new MsgRSH; }, "$PTRVRSH,*65\r\n"},
    {"scf_is_never_written", [] { return new MsgSCF; }, ""},
    {"tam_on_from_the_source_talker", [] { return new MsgTAM(true); }, "$VDTAM,1*57\r\n"},
    {"speed_written_with_its_sign", [] { return new MsgDiroSpeed(1234.0f); }, "$PTRV01,+1234*02\r\n"},
    {"temperature_written_without_decimals", [] { return new MsgDiroTemp(-25.0f); }, "$PTRV06,-25*00\r\n"},
    {"errortable_count_per_identifier",
     [] {
         // Writes the three identifiers, with NMEA_NA_UINT as an empty field, then the counts 2
         // and 5, and ends with one more empty field.
         return new MsgERRORTABLE({70, 76, NMEA_NA_UINT}, {2, 5});
     },
     "$PTRVERRORTABLE,70,76,,2,5,*07\r\n"},
    {"rus_error_report", [] { return new MsgRUS(UPGR_ERR, 0, QStringLiteral("Empty file")); },
     "$PTRVRUS,2,0,Empty file*09\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Rows, ConfigSentenceEncoding, ::testing::ValuesIn(ENCODE_CASES),
                         rowName<EncodeCase>);

TEST(ConfigSentenceKeys, CfgrCarriesTheKeyOfCfgInEveryForm)
{
    // Key of the type name CFG. Since only the last three characters form a key, CFGR's own name
    // would pack FGR instead.
    const unsigned long cfgKey = NmeaParser::calculateMessageTypeHash(QStringLiteral("CFG"));
    // One object per constructor: default, identity form and network form. Each must report the
    // CFG key while messageType still reads CFGR.
    const MsgCFGR forms[] = {
        MsgCFGR(),
        MsgCFGR(0x88, QString(), QString(), QString(), QString(), QString()),
        MsgCFGR(QString(), QString(), QString(), QString(), 1),
    };
    for (const MsgCFGR& m : forms) {
        EXPECT_EQ(m.messageTypeHash(), cfgKey);
        EXPECT_EQ(m.messageType(), QStringLiteral("CFGR"));
    }
}

TEST(ConfigSentenceKeys, ShortNumericTypesAreTheirNumbers)
{
    // Two-digit numeric types take their number as key, so 01 gives 1 and 06 gives 6, not packed
    // character codes.
    EXPECT_EQ(MsgDiroSpeed().messageTypeHash(), 1u);
    EXPECT_EQ(MsgDiroTemp().messageTypeHash(), 6u);
}

TEST(ConfigSentenceValues, ConstructorsDeriveTheScaledValue)
{
    // 1234 hundredths scale to 12.34 and -25 tenths to -2.5. EXPECT_FLOAT_EQ absorbs the rounding
    // of the division.
    EXPECT_FLOAT_EQ(MsgDiroSpeed(1234.0f).speedAverageWithDecimal, 12.34f);
    EXPECT_FLOAT_EQ(MsgDiroTemp(-25.0f).temperatureWithDecimal, -2.5f);
    // The not-available marker passes through the constructor unchanged instead of being scaled.
    EXPECT_EQ(MsgDiroSpeed(NMEA_NA_FLOAT).speedAverageWithDecimal, NMEA_NA_FLOAT);
}

} // namespace
