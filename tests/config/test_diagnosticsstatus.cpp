// Self-test results: the default list, a result sent as IDM 2 sentences and gathered
// again on the other side, and sentences that do not fit.
#include "diagnosticsstatus.h"
#include "msgidm.h"
#include "nmeaparser.h"
#include "rows.h"

#include <QSignalSpy>
#include <memory>

namespace {
// The text of every sentence of a result, as it goes on the network.
QStringList sentenceTexts(const DiagnosticsTest& test)
{
    // toMessageList hands out heap-allocated messages; each one is deleted here once its text has
    // been copied.
    QStringList out;
    for (NmeaMessage* m : test.toMessageList()) {
        out.append(m->getMsgBuffer());
        delete m;
    }
    return out;
}

// Turns a sentence text back into a message object the way a received sentence would arrive.
NmeaMessage* parsed(const QString& text)
{
    return NmeaParser::parse(text);
}

// A result with a header and two lines in group 7. The three sentences expected in the round-trip
// test follow from these fields: status 1, and each line's result value 1.0 written as "1".
DiagnosticsTest voltageResult()
{
    DiagnosticsTest test;
    test.testName = QStringLiteral("Voltages test");
    test.testStatus = 1;
    test.messageGroupIdentifier = 7;
    test.addLine(QStringLiteral("a"), 1, QStringLiteral("a"), 1.0f, QStringLiteral("ADC I2C"),
                 QStringLiteral("OK: COMM"));
    test.addLine(QStringLiteral("a"), 1, QStringLiteral("a"), 1.0f, QStringLiteral("+24V"),
                 QStringLiteral("ERR: 22.50 V"));
    return test;
}
} // namespace

TEST(DiagnosticsStatusTest, DefaultListHasThreeTestsWithOneNotAvailableLine)
{
    DiagnosticsStatus status;
    status.getDefaultData(-1);
    // The second call must leave three tests, not six.
    status.getDefaultData(-1); // replaces, does not add again
    const QList<DiagnosticsTest> tests = status.getDiagnosticTests();
    ASSERT_EQ(tests.size(), 3);
    EXPECT_EQ(tests[0].testName, QStringLiteral("Voltages test"));
    EXPECT_EQ(tests[1].testName, QStringLiteral("Sensor comm. test"));
    EXPECT_EQ(tests[2].testName, QStringLiteral("Lan traffic test"));
    for (const DiagnosticsTest& test : tests) {
        EXPECT_EQ(test.testStatus, -1);
        EXPECT_EQ(test.partialTestName, QStringList{QStringLiteral("NA")});
        EXPECT_EQ(test.partialTestStatus, QList<int>{-1});
        EXPECT_EQ(test.testResultName, QStringList{QStringLiteral("NA")});
        EXPECT_EQ(test.testResultValue, QList<float>{0.0f});
        EXPECT_EQ(test.testCommentName, QStringList{QStringLiteral("NA")});
        EXPECT_EQ(test.testCommentValue, QStringList{QStringLiteral("NA")});
        EXPECT_GT(test.messageGroupIdentifier, 0);
    }
    // Lookup by name needs an exact match: "Traffic" is part of "Lan traffic test" but still gives
    // -1.
    EXPECT_EQ(status.getTestIndex(QStringLiteral("Lan traffic test")), 2);
    EXPECT_EQ(status.getTestIndex(QStringLiteral("Traffic")), -1);
    // The index is checked: 1 is accepted, and 3, one past the last of three tests, is refused
    // without change.
    EXPECT_TRUE(status.setTestStatus(1, 0));
    EXPECT_EQ(status.getDiagnosticTest(QStringLiteral("Sensor comm. test"))->testStatus, 0);
    EXPECT_FALSE(status.setTestStatus(3, 0));
    EXPECT_FALSE(status.getDiagnosticTest(3).has_value());
}

struct DefinitionRow
{
    const char* name;
    const char* definition;
    const char* testName;
    int status;
    const char* comment;
};

class Definitions : public ::testing::TestWithParam<DefinitionRow>
{
};

// fromDefinition reads a comma-separated name and status, followed by groups split by '/'. Each
// row must yield exactly one line whose comment is checked.
TEST_P(Definitions, GroupsGiveNameStatusAndOneLine)
{
    const DefinitionRow& row = GetParam();
    const DiagnosticsTest test = DiagnosticsTest::fromDefinition(QLatin1String(row.definition));
    EXPECT_EQ(test.testName, QLatin1String(row.testName));
    EXPECT_EQ(test.testStatus, row.status);
    ASSERT_EQ(test.lineCount(), 1);
    EXPECT_EQ(test.testCommentValue[0], QLatin1String(row.comment));
}

// In the full row, the text after the last '/' gives the comment "NOT TESTED". Missing groups
// leave the comment "NA". A status that is not a number becomes -1. An empty definition gives an
// empty name.
INSTANTIATE_TEST_SUITE_P(
    Rows, Definitions,
    ::testing::Values(DefinitionRow{"full", "Voltages test,0/NA,-1/NA,0/ADC I2C,NOT TESTED", "Voltages test",
                                    0, "NOT TESTED"},
                      DefinitionRow{"groups_missing", "Sensor comm. test,1", "Sensor comm. test", 1, "NA"},
                      DefinitionRow{"status_not_a_number", "Lan traffic test,x/NA,-1/NA,0/NA,NA",
                                    "Lan traffic test", -1, "NA"},
                      DefinitionRow{"empty", "", "", -1, "NA"}),
    rowName<DefinitionRow>);

TEST(DiagnosticsStatusTest, AResultTravelsAsNumberedSentencesAndIsGatheredAgain)
{
    // Each sentence carries group 7, a count of 3 and its own number from 1 to 3. Sentence 1 holds
    // the name and status; each further sentence holds one line's six fields. addCrcToMsgBuffer
    // adds the framing and checksum to each body.
    const QStringList texts = sentenceTexts(voltageResult());
    EXPECT_EQ(
        texts,
        (QStringList{
            NmeaMessage::addCrcToMsgBuffer(QStringLiteral("PTRVIDM,0,2,7,3,1,Voltages test,1")),
            NmeaMessage::addCrcToMsgBuffer(QStringLiteral("PTRVIDM,0,2,7,3,2,a,1,a,1,ADC I2C,OK: COMM")),
            NmeaMessage::addCrcToMsgBuffer(QStringLiteral("PTRVIDM,0,2,7,3,3,a,1,a,1,+24V,ERR: 22.50 V"))}));

    DiagnosticsStatus status;
    QSignalSpy updated(&status, &DiagnosticsStatus::sigDataUpdated);
    // Out of order, with a repeat: complete only once every number is there.
    status.slotTestDataMessage(parsed(texts[2]));
    status.slotTestDataMessage(parsed(texts[0]));
    status.slotTestDataMessage(parsed(texts[0]));
    EXPECT_EQ(updated.count(), 0);
    // While unfinished, group 7 sits at index 0 of the pending list and can be found by group
    // number or by name. Once complete it leaves that list, giving -1.
    EXPECT_EQ(status.getReceivedDataIndex(7), 0);
    EXPECT_EQ(status.getReceivedDataIndex(QStringLiteral("Voltages test")), 0);
    status.slotTestDataMessage(parsed(texts[1]));
    ASSERT_EQ(updated.count(), 1);
    EXPECT_EQ(status.getReceivedDataIndex(7), -1);

    const std::optional<DiagnosticsTest> got = status.getDiagnosticTest(QStringLiteral("Voltages test"));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->testStatus, 1);
    EXPECT_EQ(got->messageGroupIdentifier, 7);
    EXPECT_EQ(got->testCommentName, (QStringList{"ADC I2C", "+24V"}));
    EXPECT_EQ(got->testCommentValue, (QStringList{"OK: COMM", "ERR: 22.50 V"}));
    EXPECT_EQ(got->testResultValue, (QList<float>{1.0f, 1.0f}));

    // A newer result of the same test replaces it.
    DiagnosticsTest newer = voltageResult();
    newer.testStatus = 0;
    newer.messageGroupIdentifier = 8;
    for (const QString& text : sentenceTexts(newer))
        status.slotTestDataMessage(parsed(text));
    EXPECT_EQ(status.getDiagnosticTests().size(), 1);
    EXPECT_EQ(status.getDiagnosticTest(0)->testStatus, 0);
    EXPECT_EQ(updated.count(), 2);
}

TEST(DiagnosticsStatusTest, TextsAreMadeSafeAndShortEnoughForASentence)
{
    DiagnosticsTest test;
    // The comma and the star in the name are each sent as a blank. "Lan, traffic*test" therefore
    // goes out as "Lan  traffic test", with the comma's blank next to the existing one.
    test.testName = QStringLiteral("Lan, traffic*test");
    test.testStatus = 13;
    test.messageGroupIdentifier = 999;
    // An 80-character comment value is shortened so its sentence stays within MaxSentenceLength.
    // It is cut, not dropped: the gathered value still begins with nines.
    test.addLine(QStringLiteral("a"), 1, QStringLiteral("a"), 1.0f, QStringLiteral("eth0 Sent bytes per sec"),
                 QString(80, QLatin1Char('9')));
    const QStringList texts = sentenceTexts(test);
    // One header plus one line gives exactly two sentences, so the long value does not spill into
    // an extra sentence.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("$PTRVIDM,0,2,999,2,1,Lan  traffic test,13*")));
    DiagnosticsStatus status;
    for (const QString& text : texts) {
        EXPECT_LE(text.size() - 2, DiagnosticsTest::MaxSentenceLength) << text.toStdString();
        status.slotTestDataMessage(parsed(text));
    }
    ASSERT_EQ(status.getDiagnosticTests().size(), 1);
    EXPECT_EQ(status.getDiagnosticTest(0)->testCommentName[0], QStringLiteral("eth0 Sent bytes per sec"));
    EXPECT_TRUE(status.getDiagnosticTest(0)->testCommentValue[0].startsWith(QStringLiteral("9999")));
}

// A sentence body that slotTestDataMessage must ignore; addCrcToMsgBuffer adds the framing before
// parsing.
struct DroppedRow
{
    const char* name;
    const char* body; // without "$" and checksum
};

class DroppedSentences : public ::testing::TestWithParam<DroppedRow>
{
};

// A dropped sentence must leave no pending group, no stored test and no signal.
TEST_P(DroppedSentences, NothingIsGatheredOrSignalled)
{
    DiagnosticsStatus status;
    QSignalSpy updated(&status, &DiagnosticsStatus::sigDataUpdated);
    status.slotTestDataMessage(parsed(NmeaMessage::addCrcToMsgBuffer(QLatin1String(GetParam().body))));
    EXPECT_EQ(updated.count(), 0);
    EXPECT_TRUE(status.getReceivedTestData().isEmpty());
    EXPECT_TRUE(status.getDiagnosticTests().isEmpty());
}

// The rows cover a third field of 3 instead of 2, a different sentence name, a header without
// status, number 3 in a group of 2, number 0, a count of 33, a count that is not a number, and a
// line with five fields instead of six.
INSTANTIATE_TEST_SUITE_P(
    Sentences, DroppedSentences,
    ::testing::Values(DroppedRow{"other_command", "PTRVIDM,0,3,Nmea_1,Input,x,0"},
                      DroppedRow{"other_sentence", "PTRVICM,0,2,7,1,1"},
                      DroppedRow{"header_without_status", "PTRVIDM,0,2,7,1,1,Voltages test"},
                      DroppedRow{"number_beyond_the_group", "PTRVIDM,0,2,7,2,3,a,1,a,1,b,c"},
                      DroppedRow{"number_zero", "PTRVIDM,0,2,7,2,0,Voltages test,1"},
                      DroppedRow{"group_too_large", "PTRVIDM,0,2,7,33,1,Voltages test,1"},
                      DroppedRow{"count_not_a_number", "PTRVIDM,0,2,7,x,1,Voltages test,1"},
                      DroppedRow{"line_without_comment", "PTRVIDM,0,2,7,2,2,a,1,a,1,b"}),
    rowName<DroppedRow>);

TEST(DiagnosticsStatusTest, AGroupWhoseLineDoesNotReadIsDroppedWhole)
{
    DiagnosticsStatus status;
    QSignalSpy updated(&status, &DiagnosticsStatus::sigDataUpdated);
    status.slotTestDataMessage(
        parsed(NmeaMessage::addCrcToMsgBuffer(QStringLiteral("PTRVIDM,0,2,4,2,1,Voltages test,0"))));
    status.slotTestDataMessage(
        parsed(NmeaMessage::addCrcToMsgBuffer(QStringLiteral("PTRVIDM,0,2,4,2,2,a,x,a,1,b,c"))));
    EXPECT_EQ(updated.count(), 0);
    EXPECT_TRUE(status.getReceivedTestData().isEmpty());
    EXPECT_TRUE(status.getDiagnosticTests().isEmpty());
}

TEST(DiagnosticsStatusTest, UnfinishedGroupsAreBounded)
{
    DiagnosticsStatus status;
    // Each header opens a group of 2 that never finishes, MaxPendingGroups + 3 groups in all.
    for (int group = 1; group <= DiagnosticsStatus::MaxPendingGroups + 3; ++group)
        status.slotTestDataMessage(parsed(
            NmeaMessage::addCrcToMsgBuffer(QStringLiteral("PTRVIDM,0,2,%1,2,1,Test %1,0").arg(group))));
    // The pending list is capped by dropping the oldest groups: group 1 is gone, and the newest
    // group sits at the last index, MaxPendingGroups - 1.
    EXPECT_EQ(status.getReceivedTestData().size(), DiagnosticsStatus::MaxPendingGroups);
    EXPECT_EQ(status.getReceivedDataIndex(1), -1);
    EXPECT_EQ(status.getReceivedDataIndex(DiagnosticsStatus::MaxPendingGroups + 3),
              DiagnosticsStatus::MaxPendingGroups - 1);

    // A group started over with another size replaces the unfinished one.
    status.slotTestDataMessage(
        parsed(NmeaMessage::addCrcToMsgBuffer(QStringLiteral("PTRVIDM,0,2,11,1,1,Test 11,0"))));
    EXPECT_EQ(status.getReceivedDataIndex(11), -1);
    EXPECT_EQ(status.getTestIndex(QStringLiteral("Test 11")), 0);
}

TEST(DiagnosticsStatusTest, OwnResultsGetGroupIdentifiers)
{
    DiagnosticsStatus status;
    DiagnosticsTest test;
    test.testName = QStringLiteral("Voltages test");
    // addTest numbers the tests it is given 1, then 2, in the order they are added.
    status.addTest(test);
    test.testName = QStringLiteral("Traffic test");
    status.addTest(test);
    EXPECT_EQ(status.getDiagnosticTest(0)->messageGroupIdentifier, 1);
    EXPECT_EQ(status.getDiagnosticTest(1)->messageGroupIdentifier, 2);
    // A null message is ignored and leaves both stored tests in place.
    status.slotTestDataMessage(nullptr);
    EXPECT_EQ(status.getDiagnosticTests().size(), 2);
}
