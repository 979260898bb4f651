// Every sample line of every sentence class, both ways: it parses to its class with the
// expected members, and (where the class writes it) re-encodes to the same text.
#include "nmeajson.h"
#include "nmeaparser.h"
#include "sentenceregistry.h"
#include "sentencesettings.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <map>
#include <memory>

namespace {

// One test parameter: a sentence layout and one of its sample lines, both pointers into the
// registry's layout tables, plus whether the class comes from the factory list (true) or the
// output-only list (false).
struct SampleCase
{
    const NmeaLayout* layout;
    const NmeaSample* sample;
    bool factory;
};

// Lets gtest print a failing parameter as class and sample name instead of a raw byte dump of the
// struct.
void PrintTo(const SampleCase& c, std::ostream* os)
{
    *os << c.layout->className << " " << c.sample->name;
}

// Factory entries are collected before output-only ones, each layout's samples in table order;
// with onlyReencoding set, samples whose reencodes flag is false are left out, so the encoding
// suite runs a subset of the parsing suite.
std::vector<SampleCase> allSamples(bool onlyReencoding = false)
{
    std::vector<SampleCase> cases;
    for (const SentenceEntry& e : SentenceRegistry::factoryEntries())
        for (int i = 0; i < e.layout->sampleCount; ++i)
            if (!onlyReencoding || e.layout->samples[i].reencodes)
                cases.push_back({e.layout, &e.layout->samples[i], true});
    for (const SentenceEntry& e : SentenceRegistry::outputOnlyEntries())
        for (int i = 0; i < e.layout->sampleCount; ++i)
            if (!onlyReencoding || e.layout->samples[i].reencodes)
                cases.push_back({e.layout, &e.layout->samples[i], false});
    return cases;
}

// Splits "member=value;..." on ';', dropping empty parts, and cuts each pair at its first '='; so
// "a=b=c" maps a to "b=c", a later duplicate member overwrites an earlier one, and an empty text
// gives an empty map.
std::map<QString, QString> expectedValues(const char* text)
{
    std::map<QString, QString> values;
    for (const QString& pair : QString::fromUtf8(text).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        values[pair.left(eq)] = pair.mid(eq + 1);
    }
    return values;
}

// Settings are reset before every case so a talker or decimal count changed by another test cannot
// alter how a sample parses or encodes.
class SentenceSamples : public ::testing::TestWithParam<SampleCase>
{
protected:
    void SetUp() override { SentenceSettings::reset(); }
};

class SentenceEncoding : public SentenceSamples
{
};

TEST_P(SentenceSamples, ParsesToItsClassWithExpectedMembers)
{
    const SampleCase& c = GetParam();
    const QString line = QString::fromLatin1(c.sample->line);
    std::unique_ptr<NmeaMessage> message(NmeaParser::parse(line));
    // Output-only classes have no factory entry, so their sample lines must come back as the
    // unknown class rather than as their own.
    if (!c.factory) {
        // Output-only types are never decoded.
        EXPECT_STREQ(message->layout().className, "MsgUnknown");
        return;
    }
    // ASSERT stops here, since looking members up by name is meaningless on a message of the wrong
    // class.
    ASSERT_STREQ(message->layout().className, c.layout->className) << c.sample->line;
    EXPECT_EQ(message->errorType(), NO_ERROR) << c.sample->line;
    EXPECT_EQ(message->getMsgBuffer(), line) << "a received sentence keeps its text";
    // Only members listed in the sample's expected text are compared; each is rendered with
    // fieldText so the check is text against text, with "null" for a value that is not available.
    for (const auto& [name, value] : expectedValues(c.sample->expected)) {
        const NmeaField* field = NmeaJson::findField(*message, name);
        ASSERT_NE(field, nullptr) << "no member " << name.toStdString();
        EXPECT_EQ(NmeaJson::fieldText(*message, *field), value) << name.toStdString();
    }
}

TEST_P(SentenceEncoding, ReencodesToTheSameText)
{
    const SampleCase& c = GetParam();
    const QString line = QString::fromLatin1(c.sample->line);
    std::unique_ptr<NmeaMessage> message;
    // A factory sample is parsed and then cloned; the clone, not the parsed original, is what gets
    // encoded.
    if (c.factory) {
        std::unique_ptr<NmeaMessage> parsed(NmeaParser::parse(line));
        message.reset(parsed->clone());
    } else {
        // Output-only classes are built from the expected members.
        message.reset(SentenceRegistry::createByClass(QLatin1String(c.layout->className)));
        ASSERT_TRUE(message);
        for (const auto& [name, value] : expectedValues(c.sample->expected)) {
            QString reason;
            const NmeaField* field = NmeaJson::findField(*message, name);
            ASSERT_NE(field, nullptr) << name.toStdString();
            QJsonValue json;
            // Text becomes JSON in this order: "null" first, so even a text member can be cleared;
            // a text member then keeps the raw string, so "0000" stays "0000"; otherwise
            // true/false become booleans, a leading '[' is read as a JSON array and anything else
            // as a number.
            if (value == QLatin1String("null"))
                json = QJsonValue(QJsonValue::Null);
            else if (field->store == FieldStore::Text)
                json = value;
            else if (value == QLatin1String("true") || value == QLatin1String("false"))
                json = value == QLatin1String("true");
            else if (value.startsWith(QLatin1Char('[')))
                json = QJsonDocument::fromJson(value.toUtf8()).array();
            else
                json = value.toDouble();
            ASSERT_TRUE(NmeaJson::setField(*message, name, json, &reason)) << reason.toStdString();
        }
        // Set after the members so the written address carries the VD talker.
        message->setTalkerID(QStringLiteral("VD"));
    }
    // The decimal count comes from the sample and is applied just before the text is requested.
    message->setNumber_of_decimals(c.sample->decimals);
    EXPECT_EQ(message->getMsgBuffer().toStdString(), line.toStdString());
}

// Test names join class and sample name with '_'; gtest needs them unique within a suite.
std::string sampleName(const ::testing::TestParamInfo<SampleCase>& info)
{
    return std::string(info.param.layout->className) + "_" + info.param.sample->name;
}

INSTANTIATE_TEST_SUITE_P(AllClasses, SentenceSamples, ::testing::ValuesIn(allSamples()), sampleName);
INSTANTIATE_TEST_SUITE_P(AllClasses, SentenceEncoding, ::testing::ValuesIn(allSamples(true)), sampleName);

TEST(SentenceRegistry, FactoryTableIsSortedAndKeyedByType)
{
    unsigned long previous = 0;
    bool first = true;
    for (const SentenceEntry& e : SentenceRegistry::factoryEntries()) {
        // Each key must be the hash of its layout's type string, computed the way the parser
        // computes it.
        EXPECT_EQ(e.key, NmeaParser::calculateMessageTypeHash(QLatin1String(e.layout->type))) << e.layout->type;
        if (!first) {
            // Strictly increasing keys mean the table is sorted and no type appears twice; the
            // first flag spares the first key from a comparison with the starting zero.
            EXPECT_LT(previous, e.key) << e.layout->className;
        }
        previous = e.key;
        first = false;
        // The factory function must build the entry's own class, with the same type and hash.
        std::unique_ptr<NmeaMessage> made(e.create());
        EXPECT_STREQ(made->layout().className, e.layout->className);
        EXPECT_EQ(made->messageType(), QLatin1String(e.layout->type));
        EXPECT_EQ(made->messageTypeHash(), e.key);
    }
    // Fixed count: adding or removing a factory class means updating this number.
    EXPECT_EQ(SentenceRegistry::factoryEntries().size(), 60u);
}

TEST(SentenceRegistry, EveryClassHasSamples)
{
    for (auto entries : {SentenceRegistry::factoryEntries(), SentenceRegistry::outputOnlyEntries()})
        for (const SentenceEntry& e : entries)
            EXPECT_GT(e.layout->sampleCount, 0) << e.layout->className << " has no sample line";
}

// Removing or adding fields to a sample line: a count the class does not accept is
// always ERR_NMEA_FORMAT, never a crash or a partly valid sentence.
TEST(SentenceRegistry, CountsOutsideTheAcceptedOnesAreRejected)
{
    for (const SentenceEntry& e : SentenceRegistry::factoryEntries()) {
        const NmeaLayout& l = *e.layout;
        // Classes whose accepted count depends on a field's content, or with no sample or no count
        // rules, are skipped.
        if (l.countsDependOnContent || l.sampleCount == 0 || l.ruleCount == 0)
            continue;
        // mid(1) drops the leading '$' and the left cut drops the '*' and checksum, leaving the
        // address and fields.
        QString body = QString::fromLatin1(l.samples[0].line).mid(1);
        body = body.left(body.indexOf(QLatin1Char('*')));
        const QStringList parts = body.split(QLatin1Char(','));
        // parts[0] is the address, so a sample with five fields has parts.size() 6 and n runs
        // 0..9, past the real count.
        for (int n = 0; n <= parts.size() + 3; ++n) {
            bool accepted = false;
            // A rule accepts exactly its count, or any larger count when orMore is set.
            for (int r = 0; r < l.ruleCount; ++r)
                accepted = accepted || n == l.rules[r].count || (l.rules[r].orMore && n > l.rules[r].count);
            if (accepted)
                continue;
            // Takes the first n real fields and pads with empty strings when n goes beyond the
            // sample.
            QStringList fields = parts.mid(1, n);
            while (fields.size() < n)
                fields.append(QString());
            // createMessage gets the fields directly, so framing and checksum play no part in the
            // rejection.
            std::unique_ptr<NmeaMessage> m(NmeaParser::createMessage(QLatin1String(l.type), e.key, fields));
            EXPECT_EQ(m->errorType(), ERR_NMEA_FORMAT) << l.className << " with " << n << " fields";
        }
    }
}

} // namespace
