// Parser and formatter throughput on one core: how many received lines per second
// NmeaParser::parse turns into sentence objects, and how many output sentences per second
// the unit can format.
#include "sentencemix.h"

#include "msgvbw.h"
#include "nmeajson.h"
#include "nmeaparser.h"
#include "sentenceregistry.h"
#include "sentencesettings.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

void parseLines(benchmark::State& state, const QStringList& lines)
{
    // The index wraps to 0 after the last line, so a mix of n lines repeats in the same order.
    qsizetype next = 0;
    for (auto _ : state) {
        NmeaMessage* message = NmeaParser::parse(lines[next]);
        benchmark::DoNotOptimize(message);
        // parse hands back a new object each call; deleting it here keeps freeing in the measured
        // cost.
        delete message;
        if (++next == lines.size())
            next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ParseMix(benchmark::State& state)
{
    parseLines(state, sentencemix::cycle());
}
BENCHMARK(BM_ParseMix);

// BENCHMARK_CAPTURE passes the line as an extra argument; the one-line list repeats it every
// iteration.
void BM_ParseOnly(benchmark::State& state, QString line)
{
    parseLines(state, QStringList{line});
}
BENCHMARK_CAPTURE(BM_ParseOnly, DAT, sentencemix::sensorDataLine());
BENCHMARK_CAPTURE(BM_ParseOnly, RMC, sentencemix::gpsPositionLine());
BENCHMARK_CAPTURE(BM_ParseOnly, bad_checksum, sentencemix::badChecksumLine());
BENCHMARK_CAPTURE(BM_ParseOnly, too_long, sentencemix::tooLongLine());
BENCHMARK_CAPTURE(BM_ParseOnly, no_start_character, sentencemix::noStartCharacterLine());

// One output sentence given by registry class name, talker and field values by member name.
struct OutputSentence
{
    const char* className;
    const char* talker;
    QJsonObject members;
};

// What one output cycle sends at sea: speeds, distances, depth, temperature and the
// display sentences, with typical values and the odd one not available.
std::vector<OutputSentence> outputSentences()
{
    // JSON null stands for a value that is not available.
    const QJsonValue na(QJsonValue::Null);
    return {
        {"MsgVHW",
         "VD",
         {{"degressTrue", 123.4},
          {"typeDegressOne", "T"},
          {"degressMagnetic", 120.1},
          {"typeDegressTwo", "M"},
          {"speedKnots", 12.34},
          {"unitSpeedOne", "N"},
          {"speedKilometers", 22.85},
          {"unitSpeedTwo", "K"}}},
        {"MsgVLW",
         "VD",
         {{"totCumulativeWaterDist", 12345.67},
          {"totCumulativeWaterDistUnit", "N"},
          {"waterDistSinceReset", 123.45},
          {"waterDistSinceResetUnit", "N"},
          {"totCumulativeGroundDist", 12298.1},
          {"totCumulativeGroundDistUnit", "N"},
          {"groundDistSinceReset", 121.9},
          {"groundDistSinceResetUnit", "N"}}},
        {"MsgDPT", "II", {{"waterDepth", 23.45}, {"transducerOffset", 0.5}, {"maximumDepth", na}}},
        {"MsgMTW", "VD", {{"waterTemperature", 12.5}, {"unitOfMeasurement", "C"}}},
        {"MsgDLR",
         "",
         {{"longSpeedToWater_RV2", 12.34},
          {"transSpeedToWater_RV2", -0.12},
          {"resSpeedToWater_RV2", 12.35},
          {"speedToWater_RV2_Direction", 359.4},
          {"longSpeedToGround_RV2", 12.51},
          {"transSpeedToGround_RV2", -0.31},
          {"resSpeedToGround_RV2", 12.52},
          {"speedToGround_RV2_Direction", 358.6},
          {"speedToWater_RV1", na},
          {"bUsedGPS", false},
          {"bWC_fromGPS", false}}},
        {"MsgDLI",
         "",
         {{"total", 12345.67},
          {"trip", 123.456},
          {"nDepthType", 1},
          {"frAxisDepthFwd_RV2", 23.4},
          {"frAxisDepthAft_RV2", 23.6},
          {"scAxisDepthFwd_RV2", 23.9},
          {"scAxisDepthAft_RV2", 24.1},
          {"depthAverage", 23.5},
          {"temperature", 12.5},
          {"hours", "1234"},
          {"minuts", "56"}}},
    };
}

void BM_FormatOutput(benchmark::State& state)
{
    // Back to default settings, so earlier benchmarks in the same run do not change the
    // formatting.
    SentenceSettings::reset();
    std::vector<std::unique_ptr<NmeaMessage>> messages;
    // VBW is built through its constructor; the other sentences are created by class name below.
    messages.emplace_back(new MsgVBW(12.34f, -0.12f, QStringLiteral("A"), 12.51f, -0.31f, QStringLiteral("A"),
                                     -0.18f, QStringLiteral("A"), -0.37f, QStringLiteral("A")));
    int membersSet = 0;
    int membersWanted = 0;
    for (const OutputSentence& s : outputSentences()) {
        std::unique_ptr<NmeaMessage> message(SentenceRegistry::createByClass(QLatin1String(s.className)));
        // A class the registry does not know is skipped, so the cycle can hold fewer than seven
        // sentences.
        if (!message)
            continue;
        message->setTalkerID(QLatin1String(s.talker));
        for (auto it = s.members.begin(); it != s.members.end(); ++it) {
            QString reason;
            // Counted before the attempt, so the label shows how many named members were asked for
            // in total.
            ++membersWanted;
            // A class whose field table is not declared yet is formatted with what it has.
            if (NmeaJson::setField(*message, it.key(), it.value(), &reason))
                ++membersSet;
        }
        // Kept even when some members were not set; it is formatted with what it holds.
        messages.push_back(std::move(message));
    }

    // Walks the prepared sentences in turn, wrapping to 0 after the last.
    size_t next = 0;
    for (auto _ : state) {
        NmeaMessage& message = *messages[next];
        // Two decimals set on every use, just before formatting.
        message.setNumber_of_decimals(2);
        // getMsgBuffer formats the sentence; this is the measured work.
        benchmark::DoNotOptimize(message.getMsgBuffer());
        if (++next == messages.size())
            next = 0;
    }
    state.SetItemsProcessed(state.iterations());
    // The label shows the sentence count and how many named members were set, so a run with unset
    // members shows it in the results.
    state.SetLabel(QStringLiteral("%1 sentences, %2 of %3 members set by name")
                       .arg(messages.size())
                       .arg(membersSet)
                       .arg(membersWanted)
                       .toStdString());
}
BENCHMARK(BM_FormatOutput);

} // namespace

int main(int argc, char** argv)
{
    // Decoding failures of the damaged lines would otherwise log on every iteration.
    QLoggingCategory::setFilterRules(QStringLiteral("nmea.*=false"));
    // Initialize removes the benchmark library's own options from argc and argv.
    benchmark::Initialize(&argc, argv);
    // Any option left over ends the run with 1 before a benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
