// Edge cases of the alert sentences beyond their samples: the ALF text rule, padded
// identifiers, the ALC list, and received fields that must not be taken.
#include "msgack.h"
#include "msgacn.h"
#include "msgalc.h"
#include "msgalf.h"
#include "msgalr.h"
#include "msgalrs.h"
#include "msgarc.h"
#include "msghbt.h"
#include "nmeaparser.h"
#include "sentencesettings.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

using Builder = std::function<NmeaMessage*()>;

// Names each instance after its row; shared by every parameterised suite here.
template <class Row> std::string rowName(const ::testing::TestParamInfo<Row>& row)
{
    return row.param.name;
}

// Builds an ALC on the heap with the entries in the given order; the caller owns it.
MsgALC* alcWith(const QList<MsgSingleALC>& entries)
{
    auto* alc = new MsgALC();
    for (const MsgSingleALC& entry : entries)
        alc->addSentence(entry);
    return alc;
}

// ---- Output built from values -------------------------------------------------------

struct BuiltCase
{
    const char* name;
    // Called once per test; the test owns and deletes the returned sentence.
    Builder build;
    const char* line;
};

void PrintTo(const BuiltCase& c, std::ostream* os)
{
    *os << c.name;
}

class AlertSentenceOutput : public ::testing::TestWithParam<BuiltCase>
{
protected:
    // Resets settings so every line starts with the default VD talker the rows expect.
    void SetUp() override { SentenceSettings::reset(); }
};

TEST_P(AlertSentenceOutput, WritesTheExpectedLine)
{
    std::unique_ptr<NmeaMessage> message(GetParam().build());
    // Compared as std::string so a failure prints both lines readably.
    EXPECT_EQ(message->getMsgBuffer().toStdString(), std::string(GetParam().line));
}

// The rows pin down formatting: ALF, ARC and ACN identifiers are padded to three digits (7 gives
// 007) but 1234 is written in full, empty text and NMEA_NA_ULONG give empty fields, and ALRS uses
// its own $PTRV address.
INSTANTIATE_TEST_SUITE_P(
    Alerts, AlertSentenceOutput,
    ::testing::Values(
        BuiltCase{"alr_all_text_as_given",
                  [] { return new MsgALR("083015.00", "001", "A", "V", "STW above limit"); },
                  "$VDALR,083015.00,001,A,V,STW above limit*3C\r\n"},
        BuiltCase{"ack_plain_number", [] { return new MsgACK(5); }, "$VDACK,5*42\r\n"},
        BuiltCase{
            "alf_identifier_padded_instance_not",
            [] { return new MsgALF(2, 1, 4, "083015.00", "B", "W", "V", "TRV", 7, 12, 1, 0, "STW high"); },
            "$VDALF,2,1,4,083015.00,B,W,V,TRV,007,12,1,0,STW high*3B\r\n"},
        BuiltCase{"arc_missing_mnemonic_written_empty", [] { return new MsgARC("", "", 7, 1, "A"); },
                  "$VDARC,,,007,1,A*29\r\n"},
        BuiltCase{"arc_identifier_wider_than_padding",
                  [] { return new MsgARC("083020.00", "TRV", 1234, 3, "Q"); },
                  "$VDARC,083020.00,TRV,1234,3,Q*7F\r\n"},
        BuiltCase{"acn_missing_instance_written_empty",
                  [] { return new MsgACN("", "TRV", 7, NMEA_NA_ULONG, "S", "C"); },
                  "$VDACN,,TRV,007,,S,C*29\r\n"},
        BuiltCase{"hbt_plain_numbers", [] { return new MsgHBT(5, "A", 17); }, "$VDHBT,5,A,17*12\r\n"},
        BuiltCase{"alrs_proprietary_address", [] { return new MsgALRS(0, "STW HIGH", 2, "", 0, "", 0); },
                  "$PTRVALRS,0,STW HIGH,2,,0,,0*5C\r\n"},
        BuiltCase{"alc_no_entries_count_zero", [] { return alcWith({}); }, "$VDALC,1,1,0,0*5C\r\n"},
        BuiltCase{"alc_two_entries_count_two",
                  [] {
                      // Two entries give count 2, followed by four fields per entry.
                      return alcWith({MsgSingleALC("TRV", 1, 1, 3), MsgSingleALC("TRV", 2, 1, 1)});
                  },
                  "$VDALC,1,1,0,2,TRV,1,1,3,TRV,2,1,1*5F\r\n"}),
    rowName<BuiltCase>);

// The talker of every alert the unit sends is the configured one; ALRS has none.
struct TalkerCase
{
    const char* name;
    Builder build;
    const char* address;
};

void PrintTo(const TalkerCase& c, std::ostream* os)
{
    *os << c.name;
}

class AlertSentenceAddress : public ::testing::TestWithParam<TalkerCase>
{
protected:
    // Talker II for the test; TearDown restores the default so other suites are not affected.
    void SetUp() override { SentenceSettings::setSourceTalker(QStringLiteral("II")); }
    void TearDown() override { SentenceSettings::reset(); }
};

TEST_P(AlertSentenceAddress, FollowsTheConfiguredSourceTalker)
{
    std::unique_ptr<NmeaMessage> message(GetParam().build());
    const QString line = message->getMsgBuffer();
    // section(',', 0, 0) is the text before the first comma: the $ address.
    EXPECT_EQ(line.section(QLatin1Char(','), 0, 0).toStdString(), std::string(GetParam().address));
}

INSTANTIATE_TEST_SUITE_P(
    Alerts, AlertSentenceAddress,
    ::testing::Values(
        TalkerCase{"alr", [] { return new MsgALR("", "001", "A", "V", "x"); }, "$IIALR"},
        TalkerCase{"ack", [] { return new MsgACK(1); }, "$IIACK"},
        TalkerCase{"alf", [] { return new MsgALF(1, 1, 0, "", "B", "W", "V", "TRV", 1, 1, 1, 0, "x"); },
                   "$IIALF"},
        TalkerCase{"arc", [] { return new MsgARC("", "TRV", 1, 1, "A"); }, "$IIARC"},
        TalkerCase{"acn", [] { return new MsgACN("", "TRV", 1, 1, "A", "C"); }, "$IIACN"},
        TalkerCase{"hbt", [] { return new MsgHBT(1, "A", 0); }, "$IIHBT"},
        TalkerCase{"alc", [] { return new MsgALC(); }, "$IIALC"},
        TalkerCase{"alrs_keeps_manufacturer_address", [] { return new MsgALRS(0, "", 0, "", 0, "", 0); },
                   "$PTRVALRS"}),
    rowName<TalkerCase>);

// ---- ALF: the last field is the text in sentence 1, the description otherwise --------

struct AlfTextCase
{
    const char* name;
    // Written as the second field; NMEA_NA_INT gives an empty field.
    int sentenceNumber;
    const char* line;
    // True when the last field belongs in alertText, false when it belongs in alertDescription.
    bool isAlertText;
};

void PrintTo(const AlfTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class AlfLastField : public ::testing::TestWithParam<AlfTextCase>
{
protected:
    void SetUp() override { SentenceSettings::reset(); }
};

TEST_P(AlfLastField, ValueConstructorWritesTheTextFromTheRightMember)
{
    const AlfTextCase& c = GetParam();
    // Only the sentence number varies; the other values match the rows' lines.
    MsgALF alf(2, c.sentenceNumber, 4, "", "", "", "", "TRV", 7, 12, 1, 0, "STW above set limit");
    EXPECT_EQ(alf.alertText, c.isAlertText ? QStringLiteral("STW above set limit") : QString());
    EXPECT_EQ(alf.alertDescription, c.isAlertText ? QString() : QStringLiteral("STW above set limit"));
    EXPECT_EQ(alf.getMsgBuffer().toStdString(), std::string(c.line));
}

TEST_P(AlfLastField, DecodingPutsTheTextIntoTheSameMember)
{
    const AlfTextCase& c = GetParam();
    // Decodes the row's line back; the other member must stay empty, so the text goes to one
    // member only.
    std::unique_ptr<NmeaMessage> message(NmeaParser::parse(QLatin1String(c.line)));
    auto* alf = dynamic_cast<MsgALF*>(message.get());
    ASSERT_NE(alf, nullptr);
    EXPECT_EQ(alf->errorType(), NO_ERROR);
    EXPECT_EQ(alf->alertText, c.isAlertText ? QStringLiteral("STW above set limit") : QString());
    EXPECT_EQ(alf->alertDescription, c.isAlertText ? QString() : QStringLiteral("STW above set limit"));
}

// Only sentence number 1 takes the text as alert text; 2 and an empty number both take it as the
// description.
INSTANTIATE_TEST_SUITE_P(
    Alerts, AlfLastField,
    ::testing::Values(AlfTextCase{"sentence_one_alert_text", 1,
                                  "$VDALF,2,1,4,,,,,TRV,007,12,1,0,STW above set limit*3F\r\n", true},
                      AlfTextCase{"sentence_two_description", 2,
                                  "$VDALF,2,2,4,,,,,TRV,007,12,1,0,STW above set limit*3C\r\n", false},
                      AlfTextCase{"no_sentence_number_description", NMEA_NA_INT,
                                  "$VDALF,2,,4,,,,,TRV,007,12,1,0,STW above set limit*0E\r\n", false}),
    rowName<AlfTextCase>);

// ---- Received fields that must not be taken -------------------------------------------

struct RejectCase
{
    const char* name;
    const char* line;
    const char* className;
};

// Prints the received line, which is what differs between rows.
void PrintTo(const RejectCase& c, std::ostream* os)
{
    *os << c.line;
}

class AlertSentenceRejects : public ::testing::TestWithParam<RejectCase>
{
};

TEST_P(AlertSentenceRejects, WithFormatError)
{
    std::unique_ptr<NmeaMessage> message(NmeaParser::parse(QLatin1String(GetParam().line)));
    // The sentence is still created with its class and only marked with ERR_NMEA_FORMAT.
    EXPECT_STREQ(message->layout().className, GetParam().className);
    EXPECT_EQ(message->errorType(), ERR_NMEA_FORMAT);
}

// Each row breaks one field: an HBT status of X, empty or lower case, a fraction where an integer
// is expected, negative identifiers or instances, an identifier of 2^32, letters in a number, or
// text in the ALRS status.
INSTANTIATE_TEST_SUITE_P(
    Alerts, AlertSentenceRejects,
    ::testing::Values(
        RejectCase{"hbt_status_x", "$VDHBT,5,X,3", "MsgHBT"},
        RejectCase{"hbt_status_empty", "$VDHBT,5,,3", "MsgHBT"},
        RejectCase{"hbt_status_lower_case", "$VDHBT,5,a,3", "MsgHBT"},
        RejectCase{"hbt_fractional_period", "$VDHBT,2.5,A,3", "MsgHBT"},
        RejectCase{"arc_negative_identifier", "$IIARC,083020.00,,-7,1,A", "MsgARC"},
        RejectCase{"arc_negative_instance", "$IIARC,083020.00,,007,-1,A", "MsgARC"},
        RejectCase{"alf_negative_instance", "$VDALF,1,1,0,,B,W,A,TRV,007,-1,3,0,x", "MsgALF"},
        RejectCase{"alf_identifier_beyond_32_bits", "$VDALF,1,1,0,,B,W,A,TRV,4294967296,1,3,0,x", "MsgALF"},
        RejectCase{"alf_letters_in_sentence_number", "$VDALF,1,A,0,,B,W,A,TRV,007,1,3,0,x", "MsgALF"},
        RejectCase{"acn_negative_identifier", "$IIACN,,TRV,-7,1,A,C", "MsgACN"},
        RejectCase{"ack_letters_in_number", "$IIACK,A1", "MsgACK"},
        RejectCase{"alrs_text_in_status", "$PTRVALRS,0,STW HIGH,HIGH,,0,,0", "MsgALRS"}),
    rowName<RejectCase>);

// ---- ALC is never decoded, and always reflects the list as it is now ------------------

TEST(AlertSentenceAlc, ReceivedListIsRefusedWithoutFormatError)
{
    SentenceSettings::reset();
    // A received ALC decodes without error but with no entries and total 0: the list is not taken.
    std::unique_ptr<NmeaMessage> message(
        NmeaParser::parse(QStringLiteral("$IIALC,1,1,0,2,TRV,1,1,3,TRV,2,1,1*4D\r\n")));
    auto* alc = dynamic_cast<MsgALC*>(message.get());
    ASSERT_NE(alc, nullptr);
    EXPECT_EQ(alc->errorType(), NO_ERROR);
    EXPECT_EQ(alc->totalNumberOfSentences, 0);
    EXPECT_TRUE(alc->sentenceList.isEmpty());

    MsgALC direct;
    // setParams returns false for ALC yet sets no format error.
    EXPECT_FALSE(direct.setParams(QStringList{"1", "1", "0", "0"}));
    EXPECT_EQ(direct.errorType(), NO_ERROR);
}

TEST(AlertSentenceAlc, EntryAddedAfterWritingAppearsInTheNextLine)
{
    SentenceSettings::reset();
    MsgALC alc;
    EXPECT_EQ(alc.getMsgBuffer(), QStringLiteral("$VDALC,1,1,0,0*5C\r\n"));
    // Entries added after the first output appear in the next one, so the earlier text is not
    // reused.
    alc.addSentence(MsgSingleALC("TRV", 1, 1, 3));
    alc.addSentence(MsgSingleALC("TRV", 2, 1, 1));
    EXPECT_EQ(alc.getMsgBuffer(), QStringLiteral("$VDALC,1,1,0,2,TRV,1,1,3,TRV,2,1,1*5F\r\n"));
}

// A list of five alerts is longer than one sentence may be: it goes out in parts, each a
// well-formed sentence of at most 82 characters with its own entry count, linked by the
// sequential identifier.
TEST(AlertSentenceAlc, LongListIsSplitIntoLinkedSentences)
{
    SentenceSettings::reset();
    QList<MsgSingleALC> entries;
    // Five entries with five-digit identifiers make one sentence longer than MaxSentenceLength,
    // which the next assertion checks.
    for (int id = 10234; id <= 10238; ++id)
        entries.append(MsgSingleALC("TRV", id, 1, 99));
    MsgALC whole;
    for (const MsgSingleALC& entry : entries)
        whole.addSentence(entry);
    ASSERT_GT(whole.getMsgBuffer().size(), MsgALC::MaxSentenceLength) << "the case needs a list too long";

    // 7 is the sequential identifier and appears as the third field of each part.
    const QList<MsgALC*> parts = MsgALC::splitList(entries, 7);
    ASSERT_EQ(parts.size(), 2);
    QStringList lines;
    for (MsgALC* part : parts) {
        lines << part->getMsgBuffer();
        // The parts are heap-allocated and the caller deletes them.
        delete part;
    }
    // Four entries fit in the first part and the fifth goes to the second; the fields are total
    // parts, part number, identifier and entry count.
    EXPECT_EQ(lines.at(0), QStringLiteral("$VDALC,2,1,7,4,TRV,10234,1,99,TRV,10235,1,99,TRV,10236,1,99,"
                                          "TRV,10237,1,99*5C\r\n"));
    EXPECT_EQ(lines.at(1), QStringLiteral("$VDALC,2,2,7,1,TRV,10238,1,99*03\r\n"));
    for (const QString& line : lines) {
        EXPECT_LE(line.size(), MsgALC::MaxSentenceLength) << line.toStdString();
        const QStringList fields = line.section(QLatin1Char('*'), 0, 0).split(QLatin1Char(','));
        // Counting fields without the address gives four header fields plus four per entry, e.g. 4
        // + 4 × 4 = 20 for the first part.
        EXPECT_EQ(fields.size() - 1, 4 + 4 * fields.at(4).toInt()) << line.toStdString();
    }
}

TEST(AlertSentenceAlc, ShortListStaysOneSentence)
{
    SentenceSettings::reset();
    // A single part is written with identifier 0, not the 7 passed.
    const QList<MsgALC*> parts = MsgALC::splitList({MsgSingleALC("TRV", 235, 1, 3)}, 7);
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts.first()->getMsgBuffer(), QStringLiteral("$VDALC,1,1,0,1,TRV,235,1,3*3B\r\n"));
    qDeleteAll(parts);
    // An empty list still gives one part, with count 0.
    const QList<MsgALC*> none = MsgALC::splitList({}, 7);
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none.first()->getMsgBuffer(), QStringLiteral("$VDALC,1,1,0,0*5C\r\n"));
    qDeleteAll(none);
}

// ---- An ACN without instance keeps "not available" through a copy ---------------------

TEST(AlertSentenceAcn, EmptyInstanceIsNotAvailableAndWrittenBackEmpty)
{
    const QString line = QStringLiteral("$IIACN,,TRV,012,,S,C*3F\r\n");
    std::unique_ptr<NmeaMessage> message(NmeaParser::parse(line));
    auto* acn = dynamic_cast<MsgACN*>(message.get());
    ASSERT_NE(acn, nullptr);
    EXPECT_EQ(acn->errorType(), NO_ERROR);
    // The empty instance field decodes to NMEA_NA_ULONG.
    EXPECT_EQ(acn->alertInstance, NMEA_NA_ULONG);

    std::unique_ptr<NmeaMessage> copy(acn->clone());
    // Even with the decimals changed, the copy is expected to be written back exactly as received,
    // the instance still empty.
    copy->setNumber_of_decimals(1);
    EXPECT_EQ(copy->getMsgBuffer(), line);
}

} // namespace
