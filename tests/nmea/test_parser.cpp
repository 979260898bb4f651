// Parser framing and identification: what every received line turns into.
#include "msgerr.h"
#include "msghdt.h"
#include "nmeaparser.h"
#include "sentencesettings.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

struct FramingCase
{
    const char* name;
    const char* line;
    const char* className;
    NmeaMessageErrorType error;
    // Expected talker, manufacturer, type and checksum as the object reports them. Error objects
    // report empty strings and the type ERR.
    const char* talker;
    const char* manufacturer;
    const char* type;
    const char* checksum;
};

void PrintTo(const FramingCase& c, std::ostream* os)
{
    *os << c.name;
}

// Framing failures become MsgErr: a wrong, partial or misplaced checksum, a start character other
// than $ or !, or an address too short for its kind. Once framing passes, a failed field decode
// keeps the sentence class and only sets ERR_NMEA_FORMAT. A lower-case checksum is accepted and
// reported as received, a line without a checksum is accepted, and text after the two checksum
// digits is ignored.
const FramingCase FRAMING[] = {
    {"talker_vbw_with_checksum", "$GPVBW,5.0,0.1,A,5.1,0.2,A,,V,,V*56\r\n", "MsgVBW", NO_ERROR, "GP", "",
     "VBW", "56"},
    {"without_checksum", "$GPVBW,5.0,0.1,A,5.1,0.2,A,,V,,V\r\n", "MsgVBW", NO_ERROR, "GP", "", "VBW", ""},
    {"lower_case_checksum", "$PTRVDATR,,,,,,,,,,,*2f\r\n", "MsgDATR", NO_ERROR, "", "TRV", "DATR", "2f"},
    {"wrong_checksum", "$GPMTW,12.5,C*03\r\n", "MsgErr", CHECKSUM_ERROR, "", "", "ERR", ""},
    {"one_checksum_character", "$GPMTW,12.5,C*0", "MsgErr", CHECKSUM_ERROR, "", "", "ERR", ""},
    {"asterisk_in_earlier_field", "$GPMTW,12*5,C", "MsgErr", CHECKSUM_ERROR, "", "", "ERR", ""},
    {"two_asterisks_in_last_field", "$GPMTW,12.5,C**0B", "MsgErr", CHECKSUM_ERROR, "", "", "ERR", ""},
    {"exclamation_start", "!GPMTW,12.5,C*02\r\n", "MsgMTW", NO_ERROR, "GP", "", "MTW", "02"},
    {"other_start_character", "#GPMTW,12.5,C*02\r\n", "MsgErr", START_CHARACTER_ERROR, "", "", "ERR", ""},
    {"empty_line", "", "MsgErr", START_CHARACTER_ERROR, "", "", "ERR", ""},
    {"four_characters_after_start", "$GPMT", "MsgErr", START_CHARACTER_ERROR, "", "", "ERR", ""},
    {"proprietary_datr", "$PTRVDATR,,,,,,,,,,,*2F\r\n", "MsgDATR", NO_ERROR, "", "TRV", "DATR", "2F"},
    {"dat_from_any_talker", "$IIDAT,4,+5.2,9,+5.1,9,+12.5,10,-20,980,+5.3,9,+5.2,9,23.4,23.6*65\r\n",
     "MsgDAT", NO_ERROR, "II", "", "DAT", "65"},
    {"proprietary_type_01", "$PTRV01,1234*29\r\n", "MsgDiroSpeed", NO_ERROR, "", "TRV", "01", "29"},
    {"proprietary_type_06", "$PTRV06,215*1C\r\n", "MsgDiroTemp", NO_ERROR, "", "TRV", "06", "1C"},
    // Only the two-digit types are the short sentences; a single digit is a type of its own.
    {"proprietary_type_1_is_not_01", "$PTRV1,1234*19\r\n", "MsgUnknown", NO_ERROR, "", "TRV", "1", "19"},
    {"proprietary_type_6_is_not_06", "$PTRV6,215*2C\r\n", "MsgUnknown", NO_ERROR, "", "TRV", "6", "2C"},
    {"proprietary_type_control_byte_is_not_01", "$PTRV\x01,1234*29\r\n", "MsgUnknown", NO_ERROR, "", "TRV",
     "\x01", "29"},
    {"proprietary_without_type", "$PTRV,1*1D\r\n", "MsgUnknown", NO_ERROR, "", "TRV", "", "1D"},
    {"proprietary_address_of_three", "$PTR,1,2*55", "MsgErr", MANUFACTURER_ID_MESSAGE_TYPE_ERROR, "", "",
     "ERR", ""},
    {"talker_address_of_three", "$GPV,1,2*42", "MsgErr", TALKER_ID_MESSAGE_TYPE_ERROR, "", "", "ERR", ""},
    {"unknown_type", "$GPXYZ,1,2*4F\r\n", "MsgUnknown", NO_ERROR, "GP", "", "XYZ", "4F"},
    {"output_only_type_received", "$PTRVINFO,1,ready*54\r\n", "MsgUnknown", NO_ERROR, "", "TRV", "INFO",
     "54"},
    {"garbage_after_checksum", "$GPMTW,12.5,C*02xyz", "MsgMTW", NO_ERROR, "GP", "", "MTW", "02"},
    {"blank_before_number", "$GPHDT, 12.5,T*23\r\n", "MsgHDT", NO_ERROR, "GP", "", "HDT", "23"},
    {"blank_after_number", "$GPHDT,12.5 ,T*23\r\n", "MsgHDT", NO_ERROR, "GP", "", "HDT", "23"},
    {"blank_inside_number", "$GPHDT,1 2.5,T*23\r\n", "MsgHDT", ERR_NMEA_FORMAT, "GP", "", "HDT", "23"},
    {"decode_failure_keeps_class", "$GPMTW,abc,C*7A\r\n", "MsgMTW", ERR_NMEA_FORMAT, "GP", "", "MTW", "7A"},
};

class ParserFraming : public ::testing::TestWithParam<FramingCase>
{
};

TEST_P(ParserFraming, IdentifiesTheLine)
{
    const FramingCase& c = GetParam();
    const QString line = QString::fromLatin1(c.line);
    std::unique_ptr<NmeaMessage> m(NmeaParser::parse(line));
    // Every line, errors included, must yield an object.
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->layout().className, c.className);
    EXPECT_EQ(m->errorType(), c.error);
    EXPECT_EQ(m->talkerId(), QLatin1String(c.talker));
    EXPECT_EQ(m->manufacturerId(), QLatin1String(c.manufacturer));
    EXPECT_EQ(m->messageType(), QLatin1String(c.type));
    EXPECT_EQ(m->checksum(), QLatin1String(c.checksum));
    // isPropriatary must agree with whether a manufacturer was found.
    EXPECT_EQ(m->isPropriatary(), QLatin1String(c.manufacturer) != QLatin1String(""));
    // Every object keeps the line exactly as received, errors included.
    EXPECT_EQ(m->m_message, line);
}

INSTANTIATE_TEST_SUITE_P(Lines, ParserFraming, ::testing::ValuesIn(FRAMING),
                         [](const auto& row) { return std::string(row.param.name); });

QString withChecksum(const QString& body)
{
    // Wraps a body without $ into a full line: $ in front, then *, the two checksum digits and CR
    // LF, as the length test below relies on.
    return NmeaMessage::addCrcToMsgBuffer(body);
}

TEST(ParserLength, EightyOneCharactersAfterStartAreTheLimit)
{
    // 81 characters after "$" including "*hh": accepted; one more is too long.
    const QString head = QStringLiteral("GPZTG,");
    // head has 6 characters and 72 A's follow, 78 in all. The wrapper adds $ in front and *hh plus
    // CR LF behind, 84 characters, and chopped(2) drops the CR LF, leaving $ and 81 characters.
    const QString at81 = withChecksum(head + QString(81 - 3 - head.size(), QLatin1Char('A'))).chopped(2);
    ASSERT_EQ(at81.size(), 82);
    std::unique_ptr<NmeaMessage> ok(NmeaParser::parse(at81));
    EXPECT_NE(ok->errorType(), ERR_MAX_LENGTH);
    EXPECT_NE(ok->errorType(), START_CHARACTER_ERROR);

    // 82 - 3 - 6 gives 73 A's, so 82 characters follow $ besides CR LF, one past the limit.
    const QString at82 = withChecksum(head + QString(82 - 3 - head.size(), QLatin1Char('A')));
    std::unique_ptr<NmeaMessage> tooLong(NmeaParser::parse(at82));
    EXPECT_EQ(tooLong->errorType(), ERR_MAX_LENGTH);
    EXPECT_STREQ(tooLong->layout().className, "MsgErr");
    // The error object keeps the full rejected line.
    EXPECT_EQ(tooLong->m_message, at82);
}

TEST(ParserLength, CrLfCountsWithoutChecksum)
{
    // $ plus GPZTG, plus 74 A's is 81 characters, 80 after $. Adding CR LF with no checksum gives
    // 82 after $, which is rejected, so CR LF counts toward the limit when no checksum is present.
    const QString body = QStringLiteral("$GPZTG,") + QString(74, QLatin1Char('A'));
    ASSERT_EQ(body.size() - 1, 80);
    std::unique_ptr<NmeaMessage> m(NmeaParser::parse(body + QStringLiteral("\r\n")));
    EXPECT_EQ(m->errorType(), ERR_MAX_LENGTH);
}

TEST(ParserLength, HugeAndBinaryLinesAreRejectedNotCrashed)
{
    // 100000 commas after $ must end in a length error.
    QString noise(100000, QLatin1Char(','));
    noise[0] = QLatin1Char('$');
    std::unique_ptr<NmeaMessage> m1(NmeaParser::parse(noise));
    EXPECT_EQ(m1->errorType(), ERR_MAX_LENGTH);

    QString binary = QStringLiteral("$GP");
    // Builds a NUL followed by 39 code units beyond Latin-1 from i times 977. No modulo wrap
    // occurs, and only a non-null result is required.
    for (int i = 0; i < 40; ++i)
        binary.append(QChar(static_cast<char16_t>(i * 977 % 0xFFFF)));
    std::unique_ptr<NmeaMessage> m2(NmeaParser::parse(binary));
    EXPECT_NE(m2, nullptr);

    // A start character followed only by empty fields, with no address at all.
    std::unique_ptr<NmeaMessage> m3(NmeaParser::parse(
        QStringLiteral("$,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,")));
    EXPECT_NE(m3, nullptr);
}

TEST(ParserKeys, TypeKeysPackTheLastThreeCharacters)
{
    // 4473172 is 0x444154, the character codes of D, A and T packed from high to low.
    EXPECT_EQ(NmeaParser::calculateMessageTypeHash(QStringLiteral("DAT")), 4473172ul);
    // Only the last three characters count, so DATR shares its key with ATR and ERRORCODE with
    // ODE.
    EXPECT_EQ(NmeaParser::calculateMessageTypeHash(QStringLiteral("DATR")),
              NmeaParser::calculateMessageTypeHash(QStringLiteral("ATR")));
    EXPECT_EQ(NmeaParser::calculateMessageTypeHash(QStringLiteral("ERRORCODE")),
              NmeaParser::calculateMessageTypeHash(QStringLiteral("ODE")));
    // Two-digit numeric types give their number, while a single digit packs its character code,
    // 0x31 for 1. AB packs to 0x4142.
    EXPECT_EQ(NmeaParser::calculateMessageTypeHash(QStringLiteral("01")), 1ul);
    EXPECT_EQ(NmeaParser::calculateMessageTypeHash(QStringLiteral("06")), 6ul);
    EXPECT_EQ(NmeaParser::calculateMessageTypeHash(QStringLiteral("AB")), 0x4142ul);
    EXPECT_EQ(NmeaParser::calculateMessageTypeHash(QStringLiteral("1")), 0x31ul);
    EXPECT_EQ(NmeaParser::calculateMessageTypeHash(QStringLiteral("6")), 0x36ul);
    // nmeaTypeHash gives the same keys as calculateMessageTypeHash for the same texts, keeping 1
    // and 01 apart.
    EXPECT_EQ(nmeaTypeHash("1"), 0x31ul);
    EXPECT_EQ(nmeaTypeHash("01"), 1ul);
    // An empty type gives key 0.
    EXPECT_EQ(NmeaParser::calculateMessageTypeHash(QString()), 0ul);
}

TEST(ParserFields, BlanksAroundANumberAreIgnored)
{
    std::unique_ptr<NmeaMessage> m(NmeaParser::parse(QStringLiteral("$GPHDT, 12.5,T*23\r\n")));
    ASSERT_STREQ(m->layout().className, "MsgHDT");
    ASSERT_EQ(m->errorType(), NO_ERROR);
    EXPECT_FLOAT_EQ(static_cast<MsgHDT*>(m.get())->headingDegrees, 12.5f);
}

TEST(ParserFactory, CreateMessageDecodesListFields)
{
    const QStringList fields = {QStringLiteral("12.5"), QStringLiteral("C")};
    // createMessage builds the class from a type name, its key and already split fields, with no
    // framing or checksum step.
    std::unique_ptr<NmeaMessage> m(NmeaParser::createMessage(
        QStringLiteral("MTW"), NmeaParser::calculateMessageTypeHash(QStringLiteral("MTW")), fields));
    EXPECT_STREQ(m->layout().className, "MsgMTW");
    EXPECT_EQ(m->errorType(), NO_ERROR);

    // An unknown key gives MsgUnknown, which keeps the type name but reports key 0 and writes no
    // output.
    std::unique_ptr<NmeaMessage> unknown(NmeaParser::createMessage(QStringLiteral("QQQ"), 1234567ul, fields));
    EXPECT_STREQ(unknown->layout().className, "MsgUnknown");
    EXPECT_EQ(unknown->messageType(), QStringLiteral("QQQ"));
    EXPECT_EQ(unknown->messageTypeHash(), 0ul);
    EXPECT_EQ(unknown->getMsgBuffer(), QString());
}

TEST(ParserErrors, ErrorTextsAndCounterEmit)
{
    EXPECT_EQ(nmeaErrorText(CHECKSUM_ERROR), QStringLiteral("Wrong checksum!"));
    EXPECT_EQ(nmeaErrorText(MANUFACTURER_ID_MESSAGE_TYPE_ERROR),
              QStringLiteral("Manufactorer ID or message type is invalid!"));
    // A code with no text of its own falls back to the Unknown reason! text.
    EXPECT_EQ(nmeaErrorText(42), QStringLiteral("Unknown reason!"));
    MsgErr err(ERR_MAX_LENGTH, QStringLiteral("$xx"));
    // An error object writes nothing, even though it is built with the received line.
    EXPECT_EQ(err.getMsgBuffer(), QString());
    EXPECT_EQ(err.messageType(), QStringLiteral("ERR"));
}

TEST(SentenceOutput, DecimalsCacheIsClearedBySetNumberOfDecimals)
{
    SentenceSettings::reset();
    std::unique_ptr<NmeaMessage> m(NmeaParser::parse(QStringLiteral("$VDVBW,5.00,,A,,,V,,V,,V*5D\r\n")));
    ASSERT_EQ(m->errorType(), NO_ERROR);
    // A received sentence returns its text untouched until asked to format again.
    EXPECT_EQ(m->getMsgBuffer(), QStringLiteral("$VDVBW,5.00,,A,,,V,,V,,V*5D\r\n"));
    // Changing the decimals makes the object format from its decoded fields: 5.00 comes out as
    // 5.0, and with 3 as 5.000. Empty fields and the status letters stay as they were.
    m->setNumber_of_decimals(1);
    EXPECT_EQ(m->getMsgBuffer(), NmeaMessage::addCrcToMsgBuffer(QStringLiteral("VDVBW,5.0,,A,,,V,,V,,V")));
    m->setNumber_of_decimals(3);
    EXPECT_EQ(m->getMsgBuffer(), NmeaMessage::addCrcToMsgBuffer(QStringLiteral("VDVBW,5.000,,A,,,V,,V,,V")));
}

TEST(SentenceOutput, CloneCopiesEveryField)
{
    std::unique_ptr<NmeaMessage> m(NmeaParser::parse(QStringLiteral("$GPMTW,12.5,C*02\r\n")));
    // These two settings are not part of the received line, so the clone must copy them explicitly
    // for the checks below to pass.
    m->setFromPairedDevice(true);
    m->setDestSFI(QStringLiteral("VD0101"));
    std::unique_ptr<NmeaMessage> copy(m->clone());
    EXPECT_STREQ(copy->layout().className, "MsgMTW");
    EXPECT_EQ(copy->getMsgBuffer(), m->getMsgBuffer());
    EXPECT_EQ(copy->talkerId(), QStringLiteral("GP"));
    EXPECT_EQ(copy->checksum(), QStringLiteral("02"));
    EXPECT_TRUE(copy->getFromPairedDevice());
    EXPECT_EQ(copy->getDestSFI(), QStringLiteral("VD0101"));
}

} // namespace
