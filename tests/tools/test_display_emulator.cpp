// The display-unit emulator without a network: its command language, the full types and
// which datagrams it acknowledges, pairing and heartbeats, scripts with wait and expect, and
// the trace it writes.
#include "ackrules.h"
#include "clock.h"
#include "crc8.h"
#include "displaycommand.h"
#include "displayemulator.h"
#include "displayscript.h"
#include "displaytrace.h"
#include "msgidm.h"
#include "nmeafield.h"
#include "nmeaparser.h"
#include "udpmulticastcreator.h"
#include "verbatimsentence.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace {

// The clock is pinned to this value in SetUp, so every timeout, heartbeat and late acknowledgement
// below moves only when a test calls Clock::advanceMs.
constexpr qint64 START_MS = 1'700'000'000'000;
// The emulated display's own SFI. Lines it sends carry s:II0001 and are addressed with d:VD0001 to
// the unit.
const QString DISPLAY = QStringLiteral("II0001");
const QString UNIT = QStringLiteral("VD0001");

// Gives each parameterised case its table name in gtest output, so each name must be unique and
// made of letters, digits and underscores.
template <typename Row> std::string rowName(const ::testing::TestParamInfo<Row>& row)
{
    return row.param.name;
}

// One line as another device would write it: tag parameters with their checksum, then the
// sentence body with its own checksum.
QByteArray tagged(const QString& parameters, const QString& body)
{
    // Builds the line as "\<parameters>*<tag checksum>\" followed by the body as
    // VerbatimSentence::withChecksum returns it. For example, ("s:VD0001,n:010",
    // "$PTRVIDM,0,1,Confirm,...") becomes a tag block stamped as coming from the unit, followed by
    // the reply sentence.
    return (QLatin1Char('\\') + parameters + QLatin1Char('*') + CRC8::calculateChecksum(parameters) +
            QLatin1Char('\\') + VerbatimSentence::withChecksum(body))
        .toLatin1();
}

// A literal's bytes, zero bytes included.
template <std::size_t N> QByteArray bytes(const char (&text)[N])
{
    // Takes N - 1 bytes, so only the literal's terminating zero is dropped. A const char*
    // constructor would stop at the first embedded zero, so bytes("UdPbC\0") keeps all six bytes.
    return QByteArray(text, N - 1);
}

QByteArray datagram(const QList<QByteArray>& lines)
{
    // The header is built with an explicit length and then gets its zero byte appended, because a
    // plain C string cannot carry the zero. The lines follow with no separator, so each line must
    // bring its own ending.
    QByteArray out("UdPbC", 5);
    out.append('\0');
    for (const QByteArray& l : lines)
        out += l;
    return out;
}

// ---------------------------------------------------------------------------------------
// Command language

struct AcceptedCase
{
    // The row's gtest name, the command as typed, and a predicate over the fields the parser
    // should have filled.
    const char* name;
    const char* line;
    std::function<bool(const DisplayCommand&)> holds;
};

// gtest prints the parameter through this when a row fails, so the failing command text appears
// instead of a byte dump of the struct.
void PrintTo(const AcceptedCase& c, std::ostream* os)
{
    *os << c.line;
}

using Kind = DisplayCommand::Kind;

// A trailing number on expect is a timeout in seconds only when a pattern comes before it. "none"
// stands for a missing parameter, and raw keeps backslashes that start no known escape.
const AcceptedCase ACCEPTED[] = {
    {"pair", "pair", [](const DisplayCommand& c) { return c.kind == Kind::Pair; }},
    {"send_keeps_the_sentence_as_typed", "send $PTRVICM,0,12,1,,3",
     [](const DisplayCommand& c) {
         return c.kind == Kind::Send && c.sentences == QStringList{QStringLiteral("$PTRVICM,0,12,1,,3")};
     }},
    {"icm_with_missing_and_negative_parameters", "icm 25 -150 none 20",
     [](const DisplayCommand& c) {
         // The parameters keep their typed order, with "none" in the middle slot becoming
         // NMEA_NA_INT: -150, NA, 20.
         return c.kind == Kind::Icm && c.commandId == 25 && c.numbers == QList<int>{-150, NMEA_NA_INT, 20};
     }},
    {"icm_without_parameters", "icm 19",
     [](const DisplayCommand& c) { return c.kind == Kind::Icm && c.commandId == 19 && c.numbers.isEmpty(); }},
    {"idm_quotes_keep_blanks_and_empty_texts", "idm 10 \"SPEED LOG\" \"\" ON",
     [](const DisplayCommand& c) {
         // Quotes group a text with its blank, and "" yields an empty QString that still holds its
         // slot among the three texts.
         return c.kind == Kind::Idm && c.commandId == 10 &&
                c.texts == QStringList{QStringLiteral("SPEED LOG"), QString(), QStringLiteral("ON")};
     }},
    {"group_splits_at_semicolons", "group $PTRVICM,0,13,1 ;  $GPHDT,12.5,T",
     [](const DisplayCommand& c) {
         // Blanks around the semicolon are dropped, so each member is stored without leading or
         // trailing space.
         return c.kind == Kind::Group && c.sentences == QStringList{QStringLiteral("$PTRVICM,0,13,1"),
                                                                    QStringLiteral("$GPHDT,12.5,T")};
     }},
    {"raw_escapes_and_literal_tag_backslashes", "raw UdPbC\\x00\\s:VD0001,n:001*00\\$X\\r\\n",
     [](const DisplayCommand& c) {
         // In raw, \x00 becomes a zero byte and \r\n become CR and LF, while \s and \$ keep their
         // backslash. bytes() is needed because the expected value contains a zero.
         return c.kind == Kind::Raw && c.bytes == bytes("UdPbC\0\\s:VD0001,n:001*00\\$X\r\n");
     }},
    {"raw_double_backslash_is_one", "raw a\\\\n",
     [](const DisplayCommand& c) { return c.kind == Kind::Raw && c.bytes == QByteArray("a\\n"); }},
    {"ack_off", "ack off", [](const DisplayCommand& c) { return c.kind == Kind::Ack && !c.on; }},
    {"ack_late", "ack late 3",
     [](const DisplayCommand& c) { return c.kind == Kind::Ack && c.on && c.seconds == 3; }},
    {"heartbeat_off", "heartbeat 0",
     [](const DisplayCommand& c) { return c.kind == Kind::Heartbeat && c.seconds == 0; }},
    {"wait_in_fractions", "wait 1.5",
     [](const DisplayCommand& c) { return c.kind == Kind::Wait && c.ms == 1500; }},
    {"expect_with_time_out", "expect IDM,0,1,Confirm 2.5",
     [](const DisplayCommand& c) {
         return c.kind == Kind::Expect && c.pattern == QLatin1String("IDM,0,1,Confirm") && c.ms == 2500;
     }},
    {"expect_pattern_with_blanks_and_default_time_out", "expect a b.*c",
     [](const DisplayCommand& c) {
         // The pattern keeps its inner blank, and with no trailing number the timeout falls back
         // to DEFAULT_EXPECT_MS.
         return c.kind == Kind::Expect && c.pattern == QLatin1String("a b.*c") &&
                c.ms == DisplayCommand::DEFAULT_EXPECT_MS;
     }},
    {"expect_a_lone_number_is_the_pattern", "expect 12",
     [](const DisplayCommand& c) {
         // A lone number is read as the pattern, not as a timeout, so "expect 12" waits the
         // default time for "12".
         return c.kind == Kind::Expect && c.pattern == QLatin1String("12") &&
                c.ms == DisplayCommand::DEFAULT_EXPECT_MS;
     }},
    {"comment", "  # pair", [](const DisplayCommand& c) { return c.kind == Kind::Nothing; }},
    {"blank_line", "   ", [](const DisplayCommand& c) { return c.kind == Kind::Nothing; }},
};

class AcceptedCommands : public ::testing::TestWithParam<AcceptedCase>
{
};

TEST_P(AcceptedCommands, AreParsedIntoTheirValues)
{
    const AcceptedCase& c = GetParam();
    const DisplayCommand command = DisplayCommand::parse(QString::fromLatin1(c.line));
    // ok() must hold for each accepted row; on failure the parser's own error text is shown.
    EXPECT_TRUE(command.ok()) << qPrintable(command.error);
    EXPECT_TRUE(c.holds(command));
}

INSTANTIATE_TEST_SUITE_P(DisplayEmulator, AcceptedCommands, ::testing::ValuesIn(ACCEPTED),
                         rowName<AcceptedCase>);

struct RefusedCase
{
    const char* name;
    const char* line;
    // Only a substring of the error is checked, so the parser can add context around it.
    const char* reason; // part of the message
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.line;
}

// A group member is counted from 1, so a bad or empty member after the first semicolon is reported
// as sentence 2. A trailing semicolon counts as an empty member.
const RefusedCase REFUSED[] = {
    {"unknown_command", "frobnicate now", "unknown command \"frobnicate\""},
    {"pair_takes_nothing", "pair VD0001", "pair takes nothing"},
    {"send_without_a_sentence", "send", "usage: send"},
    {"send_without_start_character", "send PTRVICM,0,12", "starts with $ or !"},
    {"send_with_its_own_checksum", "send $GPHDT,1,T*2B", "without its checksum"},
    {"send_with_a_backslash", "send $GPHDT,1\\,T", "no backslash"},
    {"send_with_a_control_byte", "send $GPHDT,\x01", "printable ASCII"},
    {"icm_without_number", "icm", "usage: icm"},
    {"icm_number_too_large", "icm 1000", "command number 0 to 999"},
    {"icm_text_parameter", "icm 12 1 two", "parameter 2 is not a whole number"},
    {"icm_not_available_marker_as_number", "icm 12 2147483647", "parameter 1 is not a whole number"},
    {"idm_with_a_comma", "idm 10 a,b", "without , * or \\"},
    {"idm_quote_not_closed", "idm 10 \"SPEED LOG", "quote is not closed"},
    {"group_with_one_bad_sentence", "group $GPHDT,1,T;GPHDT,2,T", "sentence 2 of the group"},
    {"group_with_an_empty_member", "group $GPHDT,1,T;", "sentence 2 of the group"},
    {"raw_short_hex_escape", "raw \\x4", "\\x takes two hexadecimal digits"},
    {"raw_without_bytes", "raw", "usage: raw"},
    {"ack_needs_on_or_off", "ack maybe", "ack on|off"},
    {"ack_late_needs_whole_seconds", "ack late 0.5", "ack late SECONDS"},
    {"heartbeat_negative", "heartbeat -1", "usage: heartbeat"},
    {"heartbeat_fraction", "heartbeat 1.5", "whole seconds"},
    {"wait_not_a_number", "wait soon", "usage: wait"},
    {"wait_too_long", "wait 90000", "usage: wait"},
    {"expect_nothing", "expect", "usage: expect"},
    {"expect_bad_regex", "expect ([a-", "bad regular expression"},
};

class RefusedCommands : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(RefusedCommands, SayWhy)
{
    const RefusedCase& c = GetParam();
    const DisplayCommand command = DisplayCommand::parse(QString::fromLatin1(c.line));
    EXPECT_FALSE(command.ok());
    EXPECT_TRUE(command.error.contains(QString::fromLatin1(c.reason))) << qPrintable(command.error);
}

INSTANTIATE_TEST_SUITE_P(DisplayEmulator, RefusedCommands, ::testing::ValuesIn(REFUSED),
                         rowName<RefusedCase>);

// The loop runs MAX_PARAMETERS + 1 times, one parameter over the limit. The send line's sentence
// is MAX_SENTENCE ones plus the 7-character "$GPHDT," prefix. The raw payload is exactly one byte
// past MAX_RAW_BYTES.
TEST(DisplayCommandLimits, TooManyParametersAndOverlongInputAreRefused)
{
    QString many = QStringLiteral("icm 12");
    for (int k = 0; k <= DisplayCommand::MAX_PARAMETERS; ++k)
        many += QStringLiteral(" 1");
    EXPECT_TRUE(DisplayCommand::parse(many).error.contains(QLatin1String("at most")));
    const QString longSentence =
        QStringLiteral("send $GPHDT,") + QString(DisplayCommand::MAX_SENTENCE, QLatin1Char('1'));
    EXPECT_FALSE(DisplayCommand::parse(longSentence).ok());
    const QString longRaw =
        QStringLiteral("raw ") + QString(DisplayCommand::MAX_RAW_BYTES + 1, QLatin1Char('x'));
    EXPECT_TRUE(DisplayCommand::parse(longRaw).error.contains(QLatin1String("at most")));
}

// ---------------------------------------------------------------------------------------
// Full types and what is acknowledged

struct FullTypeCase
{
    const char* name;
    const char* body;
    const char* fullType;
    // Whether AckRules::needsAck should return true for this full type.
    bool needsAck;
};

void PrintTo(const FullTypeCase& c, std::ostream* os)
{
    *os << c.body;
}

// For ICM and IDM the command number, the field after the leading 0, is added to the type, so
// "$PTRVICM,0,12,..." gives ICM12. Other sentences use their type alone, with the talker dropped:
// $HEHDT gives HDT. Replies and acknowledgements, IDM1 and IDM0, need none.
const FullTypeCase FULL_TYPES[] = {
    {"alert_limits_command", "$PTRVICM,0,12,100,200", "ICM12", true},
    {"installation_calibration", "$PTRVICM,0,25,-150,20", "ICM25", true},
    {"configuration_request_needs_none", "$PTRVICM,0,19", "ICM19", false},
    {"sensor_setup_record_text", "$PTRVIDM,0,11,A,B", "IDM11", true},
    {"connection_reply_needs_none", "$PTRVIDM,0,1,Confirm,1.0.14.5,02:00:00:00:00:02", "IDM1", false},
    {"acknowledgement_needs_none", "$PTRVIDM,0,0,0,ICM12", "IDM0", false},
    {"alert_status", "$PTRVALRS,0,STW HIGH,2,SENSOR OK,0,,0", "ALRS", true},
    {"dimming_command", "$ECDDC,N,20,N,R", "DDC", true},
    {"heading_by_type_alone", "$HEHDT,123.4,T", "HDT", false},
};

class FullTypes : public ::testing::TestWithParam<FullTypeCase>
{
};

TEST_P(FullTypes, AddTheCommandNumberToConfigurationSentences)
{
    const FullTypeCase& c = GetParam();
    std::unique_ptr<NmeaMessage> sentence(
        NmeaParser::parse(VerbatimSentence::withChecksum(QLatin1String(c.body))));
    // ASSERT stops the row here, so a sentence the parser rejects does not go on to produce
    // misleading full-type failures.
    ASSERT_EQ(sentence->errorType(), NO_ERROR);
    EXPECT_EQ(AckRules::fullType(*sentence), QLatin1String(c.fullType));
    EXPECT_EQ(AckRules::needsAck(AckRules::fullType(*sentence)), c.needsAck);
}

INSTANTIATE_TEST_SUITE_P(DisplayEmulator, FullTypes, ::testing::ValuesIn(FULL_TYPES), rowName<FullTypeCase>);

struct AckDecisionCase
{
    const char* name;
    QStringList bodies;
    bool needed;
    bool group;
    // The full type the acknowledgement names: one type for a single sentence, the members' types
    // joined in order for a group.
    const char* fullType;
};

void PrintTo(const AckDecisionCase& c, std::ostream* os)
{
    *os << c.name;
}

// A group needs an acknowledgement if any member does. The first group is answered once for all
// three members because of ICM12 alone, and its full type joins them in arrival order:
// ICM19ICM12HDT.
const AckDecisionCase ACK_DECISIONS[] = {
    {"single_ack_required", {QStringLiteral("$PTRVICM,0,13,1,2,3,4,5,1,60")}, true, false, "ICM13"},
    {"single_without_ack", {QStringLiteral("$PTRVICM,0,36,1")}, false, false, "ICM36"},
    {"group_acknowledged_whole_for_one_member",
     {QStringLiteral("$PTRVICM,0,19"), QStringLiteral("$PTRVICM,0,12,1"), QStringLiteral("$HEHDT,1.0,T")},
     true,
     true,
     "ICM19ICM12HDT"},
    {"group_without_ack",
     {QStringLiteral("$HEHDT,1.0,T"), QStringLiteral("$PTRVICM,0,36,1")},
     false,
     true,
     "HDTICM36"},
};

class AckDecisions : public ::testing::TestWithParam<AckDecisionCase>
{
};

TEST_P(AckDecisions, FollowTheAckRequiredTypes)
{
    const AckDecisionCase& c = GetParam();
    // owned keeps the parsed messages alive for the whole row, while sentences holds the
    // non-owning pointers that AckRules::ackFor takes.
    std::vector<std::unique_ptr<NmeaMessage>> owned;
    QList<const NmeaMessage*> sentences;
    for (const QString& body : c.bodies) {
        owned.emplace_back(NmeaParser::parse(VerbatimSentence::withChecksum(body)));
        ASSERT_EQ(owned.back()->errorType(), NO_ERROR) << qPrintable(body);
        sentences.append(owned.back().get());
    }
    const AckRules::Ack ack = AckRules::ackFor(sentences);
    EXPECT_EQ(ack.needed, c.needed);
    EXPECT_EQ(ack.group, c.group);
    EXPECT_EQ(ack.fullType, QLatin1String(c.fullType));
    std::unique_ptr<NmeaMessage> answer(AckRules::ackSentence(ack));
    // The answer is an IDM0 whose third field is 1 for a group and 0 for a single sentence,
    // followed by the full type. The first group row must start "$PTRVIDM,0,0,1,ICM19ICM12HDT*".
    EXPECT_TRUE(answer->getMsgBuffer().startsWith(QStringLiteral("$PTRVIDM,0,0,%1,%2*")
                                                      .arg(c.group ? QLatin1Char('1') : QLatin1Char('0'))
                                                      .arg(QLatin1String(c.fullType))))
        << qPrintable(answer->getMsgBuffer());
}

INSTANTIATE_TEST_SUITE_P(DisplayEmulator, AckDecisions, ::testing::ValuesIn(ACK_DECISIONS),
                         rowName<AckDecisionCase>);

// The five calls cover the cases in turn. Addressed to this display, from the unit or from another
// device: for it. Unaddressed from the unit: for it. Addressed to another display: not for it.
// Unaddressed from another device: not for it.
TEST(AckRulesAddress, ForThisDisplayWhenAddressedToItOrUnaddressedFromTheUnit)
{
    EXPECT_TRUE(AckRules::isForDisplay(UNIT, DISPLAY, DISPLAY, UNIT));
    EXPECT_TRUE(AckRules::isForDisplay(QStringLiteral("II0009"), DISPLAY, DISPLAY, UNIT));
    EXPECT_TRUE(AckRules::isForDisplay(UNIT, QString(), DISPLAY, UNIT));
    EXPECT_FALSE(AckRules::isForDisplay(UNIT, QStringLiteral("II0002"), DISPLAY, UNIT));
    EXPECT_FALSE(AckRules::isForDisplay(QStringLiteral("II0002"), QString(), DISPLAY, UNIT));
}

// ---------------------------------------------------------------------------------------
// The emulator, offline: datagrams are fed in by hand and what it sends is recorded.

class Display : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clock::setFixedMs(START_MS);
        // Counters restart for each test, which is why the first line a test sends carries n:000.
        UdpMulticastCreator::resetCounters();
        DisplayEmulator::Settings settings;
        settings.ownSfi = DISPLAY;
        settings.unitSfi = UNIT;
        settings.mac = QStringLiteral("02:00:00:00:00:0A");
        m_emulator = std::make_unique<DisplayEmulator>(settings);
        // Replaces the network with a recorder that reports every datagram as fully written. The
        // error out-parameter is left alone because this sender never fails.
        m_emulator->setSender([this](const QByteArray& d, QString*) {
            m_sent.append(d);
            return qint64(d.size());
        });
        // The emulator is the context object, so these connections end when it is destroyed in
        // TearDown and the lambdas never touch a finished fixture.
        QObject::connect(m_emulator.get(), &DisplayEmulator::sigEntry, m_emulator.get(),
                         [this](const DisplayTrace::Entry& e) { m_entries.append(e); });
        QObject::connect(m_emulator.get(), &DisplayEmulator::sigMessage, m_emulator.get(),
                         [this](const QString& m) { m_messages.append(m); });
    }
    void TearDown() override
    {
        // The clock and the source hook are process-wide, so they are put back here and no test
        // hands its settings to the next.
        m_emulator.reset();
        Clock::setFixedMs(-1);
        UdpMulticastCreator::setSourceSfiSource({});
    }

    DisplayEmulator::Result run(const char* line)
    {
        return m_emulator->execute(DisplayCommand::parse(QString::fromLatin1(line)));
    }
    // "<tags> <sentence>" of every line sent, in order.
    QStringList sentLines() const
    {
        // Only entries marked sent are kept, each in the "<tags> <sentence>" form from matchText,
        // for example "s:II0001,d:VD0001,n:000 $PTRVIDM,0,0,0,ICM12*...".
        QStringList out;
        for (const DisplayTrace::Entry& e : m_entries)
            if (e.sent)
                out << DisplayTrace::matchText(e);
        return out;
    }
    // Feeds a datagram straight into the receive slot, with header added, so no socket is
    // involved.
    void receive(const QList<QByteArray>& lines) { m_emulator->slotDatagramReceived(datagram(lines)); }
    void confirmPairing(const char* answer = "Confirm")
    {
        // The unit answers connection requests without a destination.
        receive({tagged(
            QStringLiteral("s:VD0001,n:010"),
            QStringLiteral("$PTRVIDM,0,1,%1,1.0.14.5,02:00:00:00:00:99").arg(QLatin1String(answer)))});
    }

    std::unique_ptr<DisplayEmulator> m_emulator;
    // Datagrams exactly as handed to the sender; a group counts once here but once per line in
    // sentLines.
    QList<QByteArray> m_sent;
    QList<DisplayTrace::Entry> m_entries;
    QStringList m_messages;
};

TEST_F(Display, PairsWithTheUnitAndThenSendsHeartbeats)
{
    ASSERT_TRUE(run("pair").ok);
    // The pair command sends one datagram, the connection request.
    ASSERT_EQ(m_sent.size(), 1);
    // Stamped with the display's own SFI, addressed to the unit.
    EXPECT_TRUE(m_sent[0].contains("\\s:II0001,d:VD0001,n:000*"));
    EXPECT_TRUE(m_sent[0].contains("$PTRVIDM,0,1,Request,1.0.14.5,02:00:00:00:00:0A*"));
    EXPECT_EQ(m_emulator->pairing(), DisplayEmulator::Pairing::Requested);

    // While the state is Requested a tick sends nothing.
    m_emulator->slotTick();
    EXPECT_EQ(m_sent.size(), 1) << "no heartbeat before the pairing is confirmed";
    confirmPairing();
    EXPECT_EQ(m_emulator->pairing(), DisplayEmulator::Pairing::Paired);
    EXPECT_TRUE(m_messages.contains(QStringLiteral("paired with VD0001")));

    // The first heartbeat is due 30 000 ms after pairing: at 29 999 nothing goes out, at 30 000 it
    // does, with counter n:001 following the request's n:000.
    Clock::advanceMs(29'999);
    m_emulator->slotTick();
    EXPECT_EQ(m_sent.size(), 1);
    Clock::advanceMs(1);
    m_emulator->slotTick();
    ASSERT_EQ(m_sent.size(), 2);
    EXPECT_TRUE(sentLines().last().startsWith(
        QLatin1String("s:II0001,d:VD0001,n:001 $PTRVIDM,0,40,II0001,02:00:00:00:00:0A*")))
        << qPrintable(sentLines().last());
    // Later heartbeats keep the same 30-second spacing.
    Clock::advanceMs(30'000);
    m_emulator->slotTick();
    EXPECT_EQ(m_sent.size(), 3);

    // "heartbeat 0" turns heartbeats off: two minutes of clock bring no further datagram.
    ASSERT_TRUE(run("heartbeat 0").ok);
    Clock::advanceMs(120'000);
    m_emulator->slotTick();
    EXPECT_EQ(m_sent.size(), 3);
}

TEST_F(Display, DeniedPairingSendsNoHeartbeat)
{
    run("pair");
    confirmPairing("Deny");
    EXPECT_EQ(m_emulator->pairing(), DisplayEmulator::Pairing::Denied);
    EXPECT_TRUE(m_messages.contains(QStringLiteral("pairing denied by VD0001")));
    Clock::advanceMs(60'000);
    m_emulator->slotTick();
    // Only the request datagram was ever sent; a denied pairing gets no heartbeat.
    EXPECT_EQ(m_sent.size(), 1);
}

TEST_F(Display, ConfirmationWithoutARequestIsNotAPairing)
{
    // Another display's pairing, answered without a destination, looks just the same.
    confirmPairing();
    EXPECT_EQ(m_emulator->pairing(), DisplayEmulator::Pairing::NotPaired);
}

struct AutoAckCase
{
    const char* name;
    QList<QByteArray> lines;
    // An empty string here is the table's way of saying that nothing should be sent.
    const char* ack; // the line sent back, up to the checksum; empty: nothing is sent
};

void PrintTo(const AutoAckCase& c, std::ostream* os)
{
    *os << c.name;
}

// Acknowledgements use the display's own counter, n:000 after reset, not the received n. They go
// back to whoever sent the line, as the II0009 row shows. A checksum error in either the tag block
// or the sentence gets no answer. One broken line silences the whole datagram, even a good line
// ahead of it.
const AutoAckCase AUTO_ACKS[] = {
    {"addressed_command",
     {tagged(QStringLiteral("s:VD0001,d:II0001,n:001"), QStringLiteral("$PTRVICM,0,12,1,2,3,4,5,6,7,8"))},
     "s:II0001,d:VD0001,n:000 $PTRVIDM,0,0,0,ICM12*"},
    {"unaddressed_record_from_the_unit",
     {tagged(QStringLiteral("s:VD0001,n:002"), QStringLiteral("$PTRVICM,0,13,1,2,3,4,5,1,60"))},
     "s:II0001,d:VD0001,n:000 $PTRVIDM,0,0,0,ICM13*"},
    {"alert_status",
     {tagged(QStringLiteral("s:VD0001,n:003"), QStringLiteral("$PTRVALRS,0,STW HIGH,2,SENSOR OK,0,,0"))},
     "s:II0001,d:VD0001,n:000 $PTRVIDM,0,0,0,ALRS*"},
    {"group_acknowledged_once_with_all_full_types",
     {tagged(QStringLiteral("g:1-3-7,s:VD0001,n:004"), QStringLiteral("$PTRVICM,0,19")),
      tagged(QStringLiteral("g:2-3-7,s:VD0001,n:005"), QStringLiteral("$PTRVICM,0,12,1")),
      tagged(QStringLiteral("g:3-3-7,s:VD0001,n:006"), QStringLiteral("$HEHDT,1.0,T"))},
     "s:II0001,d:VD0001,n:000 $PTRVIDM,0,0,1,ICM19ICM12HDT*"},
    {"answer_goes_back_to_the_sender",
     {tagged(QStringLiteral("s:II0009,d:II0001,n:001"), QStringLiteral("$PTRVICM,0,12,1"))},
     "s:II0001,d:II0009,n:000 $PTRVIDM,0,0,0,ICM12*"},
    {"no_ack_required",
     {tagged(QStringLiteral("s:VD0001,d:II0001,n:001"), QStringLiteral("$PTRVICM,0,36,1"))},
     ""},
    {"addressed_to_another_display",
     {tagged(QStringLiteral("s:VD0001,d:II0002,n:001"), QStringLiteral("$PTRVICM,0,12,1"))},
     ""},
    {"unaddressed_from_another_device",
     {tagged(QStringLiteral("s:II0002,n:001"), QStringLiteral("$PTRVICM,0,12,1"))},
     ""},
    {"bad_tag_checksum",
     {QByteArray("\\s:VD0001,d:II0001,n:001*00\\") +
      VerbatimSentence::withChecksum(QStringLiteral("$PTRVICM,0,12,1")).toLatin1()},
     ""},
    {"datagram_with_a_broken_line_after_a_good_one",
     {tagged(QStringLiteral("s:VD0001,d:II0001,n:001"), QStringLiteral("$PTRVICM,0,12,1")),
      QByteArray("\\s:VD0")},
     ""},
    {"sentence_with_a_bad_checksum",
     {QByteArray("\\s:VD0001,d:II0001,n:001*") +
      CRC8::calculateChecksum(QStringLiteral("s:VD0001,d:II0001,n:001")).toLatin1() +
      QByteArray("\\$PTRVICM,0,12,1*00\r\n")},
     ""},
};

// Joins the offline fixture with a parameter, so every row gets a fresh emulator, clock and
// counters.
class AutoAck : public Display, public ::testing::WithParamInterface<AutoAckCase>
{
};

TEST_P(AutoAck, AnswersWhatNeedsAnAnswerOnly)
{
    const AutoAckCase& c = GetParam();
    receive(c.lines);
    const QStringList sent = sentLines();
    if (QLatin1String(c.ack).isEmpty()) {
        EXPECT_TRUE(sent.isEmpty()) << qPrintable(sent.join(QLatin1Char('\n')));
        return;
    }
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith(QLatin1String(c.ack))) << qPrintable(sent[0]);
}

INSTANTIATE_TEST_SUITE_P(DisplayEmulator, AutoAck, ::testing::ValuesIn(AUTO_ACKS), rowName<AutoAckCase>);

TEST_F(Display, AckOffLeavesTheUnitWaitingAndSaysSo)
{
    // With acks off the command is left unanswered and a message names its full type and the
    // reason. "ack on" makes the next one answered again.
    ASSERT_TRUE(run("ack off").ok);
    receive({tagged(QStringLiteral("s:VD0001,d:II0001,n:001"), QStringLiteral("$PTRVICM,0,12,1"))});
    EXPECT_TRUE(m_sent.isEmpty());
    EXPECT_TRUE(m_messages.contains(QStringLiteral("ICM12 not acknowledged (ack off)")));
    ASSERT_TRUE(run("ack on").ok);
    receive({tagged(QStringLiteral("s:VD0001,d:II0001,n:002"), QStringLiteral("$PTRVICM,0,12,1"))});
    EXPECT_EQ(m_sent.size(), 1);
}

// A late acknowledgement is not sent from the receive path but by the first tick at or after its
// delay: a tick 2 s after receipt sends nothing, one at 3 s sends it.
TEST_F(Display, ALateAcknowledgementGoesOutAtTheFirstTickAfterItsDelay)
{
    ASSERT_TRUE(run("ack late 3").ok);
    receive({tagged(QStringLiteral("s:VD0001,d:II0001,n:001"), QStringLiteral("$PTRVICM,0,12,1"))});
    EXPECT_TRUE(m_sent.isEmpty());
    Clock::advanceMs(2000);
    m_emulator->slotTick();
    EXPECT_TRUE(m_sent.isEmpty());
    Clock::advanceMs(1000);
    m_emulator->slotTick();
    ASSERT_EQ(m_sent.size(), 1);
    EXPECT_TRUE(
        sentLines().first().startsWith(QLatin1String("s:II0001,d:VD0001,n:000 $PTRVIDM,0,0,0,ICM12*")));
}

struct MalformedCase
{
    const char* name;
    QByteArray bytes;
    // A substring that some trace entry's note must contain.
    const char* note; // part of the note on the traced line
};

void PrintTo(const MalformedCase& c, std::ostream* os)
{
    *os << c.name;
}

// The binary row is the 8 bytes of "RaUdP\0\0\1" plus 1400 bytes, hence 1408 in its note.
// line_without_end lacks CR LF, so no line is complete. no_tag_block starts straight with a
// sentence and is reported with its error name.
const MalformedCase MALFORMED[] = {
    {"empty", QByteArray(), "no text header"},
    {"header_only", bytes("UdPbC\0"), "no complete line"},
    {"binary_image", bytes("RaUdP\0\0\1") + QByteArray(1400, '\x7f'), "binary datagram, 1408 bytes"},
    {"line_without_end", bytes("UdPbC\0\\s:VD0001,n:001*00\\$X"), "no complete line"},
    {"no_tag_block", bytes("UdPbC\0$HEHDT,1.0,T*00\r\n"), "bad tags: UDP_ERR_TAG_FORMAT"},
    {"high_bytes", bytes("UdPbC\0\xff\xfe\r\n"), "bad tags"},
    {"too_long_for_the_unit",
     datagram({tagged(QStringLiteral("s:VD0001,n:001"),
                      QStringLiteral("$HEHDT,") + QString(1500, QLatin1Char('1')))}),
     "invalid datagram"},
};

class Malformed : public Display, public ::testing::WithParamInterface<MalformedCase>
{
};

TEST_P(Malformed, IsTracedWithItsFaultAndNeverAnswered)
{
    const MalformedCase& c = GetParam();
    m_emulator->slotDatagramReceived(c.bytes);
    EXPECT_TRUE(m_sent.isEmpty());
    ASSERT_FALSE(m_entries.isEmpty());
    bool noted = false;
    // One datagram can leave several entries, so the note may sit on any of them.
    for (const DisplayTrace::Entry& e : m_entries)
        noted = noted || e.note.contains(QLatin1String(c.note));
    EXPECT_TRUE(noted) << qPrintable(m_entries.first().note);
    // Even a rejected datagram is counted as received and adds one to the invalid count in the
    // status text.
    EXPECT_GE(m_emulator->receivedCount(), 1);
    EXPECT_TRUE(m_emulator->statusText().contains(QLatin1String("invalid 1")));
}

INSTANTIATE_TEST_SUITE_P(DisplayEmulator, Malformed, ::testing::ValuesIn(MALFORMED), rowName<MalformedCase>);

TEST_F(Display, SendCommandsAddressTheUnit)
{
    // Five commands give six sent lines but five datagrams: the group's two sentences share one
    // datagram. The counter rises once per line, n:000 to n:004.
    ASSERT_TRUE(run("icm 25 -150 none 20").ok);
    ASSERT_TRUE(run("idm 10 \"SPEED LOG\" OFF ON").ok);
    ASSERT_TRUE(run("send $PTRVICM,0,19").ok);
    ASSERT_TRUE(run("group $PTRVICM,0,13,1;$HEHDT,1.0,T").ok);
    ASSERT_TRUE(run("raw UdPbC\\x00junk").ok);
    const QStringList sent = sentLines();
    ASSERT_EQ(sent.size(), 6);
    // "none" was sent as an empty field, ",,". The expected line is the full checksummed sentence
    // with its last two characters cut, matching the form sentLines gives.
    EXPECT_EQ(
        sent[0],
        QStringLiteral("s:II0001,d:VD0001,n:000 ") +
            QString(VerbatimSentence::withChecksum(QStringLiteral("$PTRVICM,0,25,-150,,20"))).chopped(2));
    EXPECT_TRUE(sent[1].startsWith(QLatin1String("s:II0001,d:VD0001,n:001 $PTRVIDM,0,10,SPEED LOG,OFF,ON*")));
    EXPECT_TRUE(sent[2].startsWith(QLatin1String("s:II0001,d:VD0001,n:002 $PTRVICM,0,19*")));
    // Group tags carry member number, member count and then a group number, so both members read
    // 1-2-1 and 2-2-1 ahead of the usual source, destination and counter.
    EXPECT_TRUE(sent[3].startsWith(QLatin1String("g:1-2-1,s:II0001,d:VD0001,n:003 $PTRVICM,0,13,1*")));
    EXPECT_TRUE(sent[4].startsWith(QLatin1String("g:2-2-1,s:II0001,d:VD0001,n:004 $HEHDT,1.0,T*")));
    EXPECT_EQ(m_sent.size(), 5);
    // Raw bytes leave exactly as typed, with no tag block or checksum added.
    EXPECT_EQ(m_sent[4], bytes("UdPbC\0junk"));
}

TEST_F(Display, SendNotesWhatTheUnitWillRefuse)
{
    // A sentence the unit would refuse is still sent and reported as ok; the only sign is the note
    // on its trace entry.
    ASSERT_TRUE(run("send $PTRVICM,0,x").ok);
    ASSERT_EQ(m_entries.size(), 1);
    EXPECT_TRUE(m_entries[0].note.contains(QLatin1String("the unit's parser refuses")))
        << qPrintable(m_entries[0].note);
}

TEST_F(Display, FailedSendIsReportedAndCounted)
{
    // A sender that fails returns -1 and fills the error text. The emulator passes that text into
    // the Result, notes NOT SENT on the entry and counts the failure in the status.
    m_emulator->setSender([](const QByteArray&, QString* error) {
        *error = QStringLiteral("Network unreachable");
        return qint64(-1);
    });
    const DisplayEmulator::Result r = run("icm 19");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QLatin1String("Network unreachable")));
    ASSERT_EQ(m_entries.size(), 1);
    EXPECT_TRUE(m_entries[0].note.contains(QLatin1String("NOT SENT")));
    EXPECT_TRUE(m_emulator->statusText().contains(QLatin1String("failed 1")));
}

TEST_F(Display, KeepsOnlyTheLatestReceivedLines)
{
    for (qsizetype k = 0; k < DisplayEmulator::RECEIVED_KEPT + 10; ++k)
        receive({tagged(QStringLiteral("s:VD0009,n:001"), QStringLiteral("$HEHDT,%1,T").arg(k))});
    EXPECT_EQ(m_emulator->receivedCount(), DisplayEmulator::RECEIVED_KEPT + 10);
    EXPECT_EQ(m_emulator->firstKept(), 10);
    EXPECT_TRUE(m_emulator->receivedLine(9).isEmpty());
    EXPECT_TRUE(m_emulator->receivedLine(10).contains(QLatin1String("$HEHDT,10,T")));
}

// ---------------------------------------------------------------------------------------
// Scripts

struct BadScriptCase
{
    const char* name;
    const char* text;
    const char* error;
};

void PrintTo(const BadScriptCase& c, std::ostream* os)
{
    *os << c.text;
}

const BadScriptCase BAD_SCRIPTS[] = {
    {"unknown_command_on_line_three", "# trial\npair\nfly away\n", "line 3: unknown command"},
    {"bad_regex", "expect (\n", "line 1: bad regular expression"},
    {"wait_without_seconds", "pair\nwait\n", "line 2: usage: wait"},
};

class BadScripts : public Display, public ::testing::WithParamInterface<BadScriptCase>
{
};

TEST_P(BadScripts, AreRefusedWholeWithTheLine)
{
    const BadScriptCase& c = GetParam();
    // Constructed with true, as in every script run here; the console run below passes false.
    DisplayScript script(m_emulator.get(), true);
    QStringList errors;
    // One bad line refuses the whole script. There is a single error, no steps are kept and
    // nothing is sent, even for the valid pair line before it.
    EXPECT_FALSE(script.load(QString::fromLatin1(c.text), &errors));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QLatin1String(c.error))) << qPrintable(errors[0]);
    EXPECT_TRUE(script.steps().isEmpty());
    EXPECT_TRUE(m_sent.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(DisplayEmulator, BadScripts, ::testing::ValuesIn(BAD_SCRIPTS),
                         rowName<BadScriptCase>);

TEST_F(Display, ScriptWaitsAndExpects)
{
    DisplayScript script(m_emulator.get(), true);
    QStringList errors;
    ASSERT_TRUE(script.load(QStringLiteral("pair\n"
                                           "expect IDM,0,1,Confirm 3\n"
                                           "wait 1.5\n"
                                           "icm 19\n"
                                           "quit\n"
                                           "icm 20\n"),
                            &errors))
        << qPrintable(errors.join(QLatin1Char('\n')));
    QSignalSpy quit(&script, &DisplayScript::sigQuit);
    QSignalSpy failed(&script, &DisplayScript::sigFailed);
    // pair runs at once. The expect then holds the script for up to 3 s; after 2 s with no
    // matching line it still waits.
    script.start(false);
    EXPECT_EQ(m_sent.size(), 1) << "the request is out and the script waits for the answer";
    Clock::advanceMs(2'000);
    script.slotPoll();
    EXPECT_EQ(m_sent.size(), 1);

    confirmPairing();
    // The poll after the confirmation ends the expect and starts the 1.5 s wait from this clock
    // reading.
    script.slotPoll();
    EXPECT_EQ(m_sent.size(), 1) << "the wait has begun";
    Clock::advanceMs(1'499);
    script.slotPoll();
    EXPECT_EQ(m_sent.size(), 1);
    // The wait ends at exactly 1500 ms. icm 19 is sent, then quit stops the script, so icm 20
    // never goes out and sigQuit fires once.
    Clock::advanceMs(1);
    script.slotPoll();
    ASSERT_EQ(m_sent.size(), 2);
    EXPECT_TRUE(m_sent[1].contains("$PTRVICM,0,19*"));
    EXPECT_EQ(quit.count(), 1);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_TRUE(script.finished());
}

TEST_F(Display, ExpectThatTimesOutFailsTheScript)
{
    DisplayScript script(m_emulator.get(), true);
    ASSERT_TRUE(script.load(QStringLiteral("expect ICM,0,12 1\nicm 19\n"), nullptr));
    QSignalSpy failed(&script, &DisplayScript::sigFailed);
    script.start(false);
    // Lines that do not match do not help.
    receive({tagged(QStringLiteral("s:VD0001,n:001"), QStringLiteral("$PTRVICM,0,36,1"))});
    Clock::advanceMs(999);
    script.slotPoll();
    EXPECT_EQ(failed.count(), 0);
    // The expect fails at exactly its 1 s timeout. sigFailed carries the 1-based line number first
    // and the message third, and the step after it never runs.
    Clock::advanceMs(1);
    script.slotPoll();
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].toInt(), 1);
    EXPECT_TRUE(failed[0][2].toString().contains(QLatin1String("expect timed out after 1 s: ICM,0,12")));
    EXPECT_TRUE(script.failed());
    EXPECT_TRUE(m_sent.isEmpty()) << "nothing after the failed step runs";
}

TEST_F(Display, EachExpectTakesItsOwnLine)
{
    DisplayScript script(m_emulator.get(), true);
    ASSERT_TRUE(script.load(QStringLiteral("expect HDT 1\nexpect HDT 1\nicm 19\n"), nullptr));
    QSignalSpy failed(&script, &DisplayScript::sigFailed);
    script.start(false);
    // Each received line can satisfy only one expect, so the second expect still waits until a
    // second HDT arrives.
    receive({tagged(QStringLiteral("s:VD0009,n:001"), QStringLiteral("$HEHDT,1.0,T"))});
    script.slotPoll();
    EXPECT_TRUE(m_sent.isEmpty()) << "one line satisfies one expect";
    receive({tagged(QStringLiteral("s:VD0009,n:002"), QStringLiteral("$HEHDT,2.0,T"))});
    script.slotPoll();
    EXPECT_EQ(m_sent.size(), 1);
    EXPECT_EQ(failed.count(), 0);
}

TEST_F(Display, ConsoleGoesOnAfterAFailure)
{
    DisplayScript console(m_emulator.get(), false);
    QSignalSpy done(&console, &DisplayScript::sigStepDone);
    console.start(false);
    // In the console each appended line runs at once. An expect with a 0 s timeout fails
    // immediately but does not mark the console failed, so the next icm 19 still runs. A line that
    // does not parse returns its error text and produces no finished step.
    EXPECT_TRUE(console.append(QStringLiteral("expect never 0"), 1).isEmpty());
    EXPECT_TRUE(console.append(QStringLiteral("icm 19"), 2).isEmpty());
    EXPECT_FALSE(console.append(QStringLiteral("icm"), 3).isEmpty());
    ASSERT_EQ(done.count(), 2);
    EXPECT_FALSE(done[0][2].toBool());
    EXPECT_TRUE(done[1][2].toBool());
    EXPECT_EQ(m_sent.size(), 1);
    EXPECT_FALSE(console.failed());
}

TEST_F(Display, ShippedSampleScriptIsValid)
{
    DisplayScript script(m_emulator.get(), true);
    QStringList errors;
    // Loads the sample script from the path the DISPLAY_EMULATOR_SAMPLE macro gives; it must load
    // without errors and contain steps.
    EXPECT_TRUE(script.loadFile(QStringLiteral(DISPLAY_EMULATOR_SAMPLE), &errors))
        << qPrintable(errors.join(QLatin1Char('\n')));
    EXPECT_FALSE(script.steps().isEmpty());
}

// ---------------------------------------------------------------------------------------
// Trace

struct DescribeCase
{
    const char* name;
    QByteArray line;
    const char* tags;
    const char* sentence;
};

void PrintTo(const DescribeCase& c, std::ostream* os)
{
    *os << c.name;
}

// The tag checksum and its backslashes are dropped, while the sentence keeps its own checksum. A
// missing or empty part shows as "-", and control bytes are written as <0xNN> so the trace stays
// readable.
const DescribeCase DESCRIBED[] = {
    {"tags_without_their_checksum", "\\s:VD0001,d:II0001,n:042*5A\\$PTRVIDM,0,1,Confirm*12\r\n",
     "s:VD0001,d:II0001,n:042", "$PTRVIDM,0,1,Confirm*12"},
    {"group_parameter_first", "\\g:1-2-3,s:VD0001,n:001*00\\$HEHDT,1.0,T*00\r\n", "g:1-2-3,s:VD0001,n:001",
     "$HEHDT,1.0,T*00"},
    {"no_tag_block", "$HEHDT,1.0,T*00\r\n", "-", "$HEHDT,1.0,T*00"},
    {"control_bytes_shown", QByteArray("\\s:VD0001\x01*00\\\x13$X\r\n"), "s:VD0001<0x01>", "<0x13>$X"},
    {"empty_tags_and_sentence", "\\\\\r\n", "-", "-"},
};

class Describe : public ::testing::TestWithParam<DescribeCase>
{
};

TEST_P(Describe, SplitsALineIntoTagsAndSentence)
{
    const DescribeCase& c = GetParam();
    const DisplayTrace::Entry e = DisplayTrace::describe(c.line);
    EXPECT_EQ(e.tags, QLatin1String(c.tags));
    EXPECT_EQ(e.sentence, QLatin1String(c.sentence));
}

INSTANTIATE_TEST_SUITE_P(DisplayEmulator, Describe, ::testing::ValuesIn(DESCRIBED), rowName<DescribeCase>);

// A text line is the time stamp, "<-" for a received entry, the tags, the sentence, then three
// blanks and the note in parentheses. The JSON form splits the tags into source, destination and
// counter, and leaves out group when no g parameter is present.
TEST(DisplayTraceFormat, TextAndJsonLines)
{
    DisplayTrace::Entry e;
    e.ms = START_MS + 250;
    e.tags = QStringLiteral("s:VD0001,d:II0001,n:042");
    e.sentence = QStringLiteral("$PTRVIDM,0,1,Confirm,1.0.14.5,02:00:00:00:00:01*4F");
    e.note = QStringLiteral("connection Confirm");
    EXPECT_EQ(DisplayTrace::textLine(e),
              DisplayTrace::timeStamp(e.ms) +
                  QStringLiteral(" <- s:VD0001,d:II0001,n:042 "
                                 "$PTRVIDM,0,1,Confirm,1.0.14.5,02:00:00:00:00:01*4F"
                                 "   (connection Confirm)"));
    const QJsonObject o = QJsonDocument::fromJson(DisplayTrace::jsonLine(e).toUtf8()).object();
    EXPECT_EQ(o.value(QLatin1String("dir")).toString(), QLatin1String("in"));
    // The counter is kept as text, so leading zeros such as 042 survive.
    EXPECT_EQ(o.value(QLatin1String("ms")).toInteger(), e.ms);
    EXPECT_EQ(o.value(QLatin1String("source")).toString(), QLatin1String("VD0001"));
    EXPECT_EQ(o.value(QLatin1String("destination")).toString(), QLatin1String("II0001"));
    EXPECT_EQ(o.value(QLatin1String("counter")).toString(), QLatin1String("042"));
    EXPECT_FALSE(o.contains(QLatin1String("group")));
    EXPECT_EQ(o.value(QLatin1String("sentence")).toString(), e.sentence);
    EXPECT_EQ(o.value(QLatin1String("note")).toString(), e.note);
}

TEST(DisplayTraceFormat, SplitsLinesWhereTheUnitDoes)
{
    QByteArray rest;
    // Lines end with CR LF. The empty line after the second one ends the split, so rest holds
    // everything from that empty line on.
    const QList<QByteArray> lines = DisplayTrace::splitLines("\\a\\b\r\n\\c\\d\r\n\r\nleft", &rest);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], QByteArray("\\c\\d\r\n"));
    // An empty line stops the parser: everything from it on is left over.
    EXPECT_EQ(rest, QByteArray("\r\nleft"));
}

TEST(DisplaySettingsChecks, SfiAndMac)
{
    // Two upper-case letters and four digits pass. Three digits, or lower case, do not.
    EXPECT_TRUE(DisplayEmulator::isValidSfi(QStringLiteral("II0001")));
    EXPECT_FALSE(DisplayEmulator::isValidSfi(QStringLiteral("II001")));
    EXPECT_FALSE(DisplayEmulator::isValidSfi(QStringLiteral("ii0001")));
    QString mac;
    // A valid MAC is six colon-separated pairs and is returned in upper case through the
    // out-parameter. Five pairs, or dashes, are refused.
    EXPECT_TRUE(DisplayEmulator::isValidMac(QStringLiteral("02:ab:00:00:00:0f"), &mac));
    EXPECT_EQ(mac, QLatin1String("02:AB:00:00:00:0F"));
    EXPECT_FALSE(DisplayEmulator::isValidMac(QStringLiteral("02:ab:00:00:00"), &mac));
    EXPECT_FALSE(DisplayEmulator::isValidMac(QStringLiteral("02-ab-00-00-00-0f"), &mac));
}

} // namespace
