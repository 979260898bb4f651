// A sentence that was received keeps its text only while its values are those it arrived
// with: an answer built from a copy of it, or the sentence itself after a member changed,
// is written from its values again.
#include "msgalc.h"
#include "msgicm.h"
#include "nmeaparser.h"
#include "sentenceregistry.h"
#include "sentencesettings.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct ChangeCase
{
    const NmeaLayout* layout;
    const NmeaSample* sample;
    int row; // the field changed
};

void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.layout->className << " " << c.sample->name << " " << c.layout->fields[c.row].name;
}

// One row per field of every received sample the unit can also write.
std::vector<ChangeCase> everyFieldOfEverySample()
{
    std::vector<ChangeCase> cases;
    for (const SentenceEntry& e : SentenceRegistry::factoryEntries()) {
        for (int i = 0; i < e.layout->sampleCount; ++i) {
            std::unique_ptr<NmeaMessage> parsed(
                NmeaParser::parse(QString::fromLatin1(e.layout->samples[i].line)));
            parsed->m_message.clear();
            if (parsed->getMsgBuffer().isEmpty())
                continue; // received only (SCF): it has no text of its own
            for (int row = 0; row < e.layout->fieldCount; ++row)
                cases.push_back({e.layout, &e.layout->samples[i], row});
        }
    }
    return cases;
}

// Changes a member the way code does that builds an answer: by assignment, no setter.
void change(NmeaMessage& message, const NmeaField& field)
{
    void* p = field.ref(&message);
    switch (field.store) {
    case FieldStore::Int: {
        int& v = *static_cast<int*>(p);
        v = v == 7 ? 8 : 7;
        break;
    }
    case FieldStore::Float: {
        float& v = *static_cast<float*>(p);
        v = v == 3.5f ? 4.5f : 3.5f;
        break;
    }
    case FieldStore::Text:
        static_cast<QString*>(p)->append(QLatin1Char('X'));
        break;
    case FieldStore::UInt8: {
        unsigned char& v = *static_cast<unsigned char*>(p);
        v = v == 7 ? 8 : 7;
        break;
    }
    case FieldStore::UInt: {
        unsigned int& v = *static_cast<unsigned int*>(p);
        v = v == 7 ? 8 : 7;
        break;
    }
    case FieldStore::ULong: {
        unsigned long& v = *static_cast<unsigned long*>(p);
        v = v == 7 ? 8 : 7;
        break;
    }
    case FieldStore::Bool:
        *static_cast<bool*>(p) = !*static_cast<bool*>(p);
        break;
    case FieldStore::IntList:
        static_cast<QList<int>*>(p)->append(5);
        break;
    case FieldStore::TextList:
        static_cast<QStringList*>(p)->append(QStringLiteral("X"));
        break;
    case FieldStore::UIntList:
        static_cast<QList<unsigned int>*>(p)->append(7);
        break;
    case FieldStore::AlcList:
        static_cast<QList<MsgSingleALC>*>(p)->append(MsgSingleALC(QStringLiteral("TRV"), 3, 1, 2));
        break;
    }
}

std::string caseName(const ::testing::TestParamInfo<ChangeCase>& info)
{
    return std::string(info.param.layout->className) + "_" + info.param.sample->name + "_" +
           info.param.layout->fields[info.param.row].name;
}

class ChangedSentence : public ::testing::TestWithParam<ChangeCase>
{
protected:
    void SetUp() override { SentenceSettings::reset(); }
};

TEST_P(ChangedSentence, IsWrittenFromItsNewValues)
{
    const ChangeCase& c = GetParam();
    const QString line = QString::fromLatin1(c.sample->line);
    std::unique_ptr<NmeaMessage> received(NmeaParser::parse(line));
    ASSERT_STREQ(received->layout().className, c.layout->className);
    const NmeaField& field = c.layout->fields[c.row];

    // What the changed values give when no received text is around.
    std::unique_ptr<NmeaMessage> expected(received->clone());
    expected->m_message.clear();
    change(*expected, field);
    const QString written = expected->getMsgBuffer();

    std::unique_ptr<NmeaMessage> copy(received->clone());
    EXPECT_EQ(copy->getMsgBuffer(), line) << "an unchanged copy keeps the received text";
    change(*copy, field);
    EXPECT_EQ(copy->getMsgBuffer().toStdString(), written.toStdString()) << "a changed copy";

    change(*received, field);
    EXPECT_EQ(received->getMsgBuffer().toStdString(), written.toStdString()) << "the changed sentence itself";
}

INSTANTIATE_TEST_SUITE_P(Samples, ChangedSentence, ::testing::ValuesIn(everyFieldOfEverySample()), caseName);

TEST(ChangedSentence, ResetConfirmationCarriesTheNewState)
{
    // A display asks for reset level 2; the unit confirms with the state appended.
    std::unique_ptr<NmeaMessage> parsed(NmeaParser::parse(QStringLiteral("$PTRVICM,0,8,2*51\r\n")));
    std::unique_ptr<MsgICM> answer(static_cast<MsgICM*>(parsed->clone()));
    answer->msgParameters.append(2);
    EXPECT_EQ(answer->getMsgBuffer(), NmeaMessage::addCrcToMsgBuffer(QStringLiteral("PTRVICM,0,8,2,2")));

    // A request carrying state 1 is answered with the state replaced.
    parsed.reset(NmeaParser::parse(QStringLiteral("$PTRVICM,0,8,1,1*4F\r\n")));
    answer.reset(static_cast<MsgICM*>(parsed->clone()));
    answer->msgParameters[1] = 2;
    EXPECT_EQ(answer->getMsgBuffer(), NmeaMessage::addCrcToMsgBuffer(QStringLiteral("PTRVICM,0,8,1,2")));
}

TEST(ChangedSentence, SettersAndFormattedOutputFollowTheValues)
{
    std::unique_ptr<NmeaMessage> parsed(NmeaParser::parse(QStringLiteral("$GPMTW,12.5,C*02\r\n")));
    parsed->setTalkerID(QStringLiteral("VD"));
    EXPECT_EQ(parsed->getMsgBuffer(), NmeaMessage::addCrcToMsgBuffer(QStringLiteral("VDMTW,12.5,C")));

    // An output sentence formatted once and changed afterwards is formatted again.
    MsgICM output(12, {1, 2});
    EXPECT_EQ(output.getMsgBuffer(), NmeaMessage::addCrcToMsgBuffer(QStringLiteral("PTRVICM,0,12,1,2")));
    output.msgParameters[0] = 9;
    EXPECT_EQ(output.getMsgBuffer(), NmeaMessage::addCrcToMsgBuffer(QStringLiteral("PTRVICM,0,12,9,2")));
    output.m_talker_id = QStringLiteral("II");
    EXPECT_EQ(output.getMsgBuffer(), NmeaMessage::addCrcToMsgBuffer(QStringLiteral("PTRVICM,0,12,9,2")));
}

} // namespace
