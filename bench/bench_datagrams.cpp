// Network datagram throughput on one core: how many received text datagrams per second the
// tag parser turns into lines and sentences (well-formed and damaged ones), how many
// datagrams per second the unit builds, and how fast binary datagrams are reassembled or
// rejected.
#include "binaryblockparser.h"
#include "binaryimageblock.h"
#include "msgicm.h"
#include "msgvbw.h"
#include "udpmulticastcreator.h"
#include "udpmulticastgroupmsg.h"
#include "udpmulticastparser.h"
#include "udpmulticastsinglemsg.h"

#include <QLoggingCategory>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Takes ownership of the created line and deletes it on return, keeping only its text.
QString textOf(UdpMulticastSingleMsg* line)
{
    std::unique_ptr<UdpMulticastSingleMsg> owned(line);
    return owned->getBuffer();
}

void parseDatagram(benchmark::State& state, const QString& text)
{
    // Every iteration parses, then frees the sentences and the group, so allocation and deletion
    // are part of the measured cost.
    for (auto _ : state) {
        UdpMulticastGroupMsg* group = UdpMulticastParser::parseUdpAsciMsg(text);
        benchmark::DoNotOptimize(group);
        // The group's sentences are freed separately before the group itself.
        group->deleteNmeaMessages();
        delete group;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ParseCommandDatagram(benchmark::State& state)
{
    // An ICM sentence wrapped by the unit's own creator gives a well-formed datagram to parse.
    MsgICM icm(12, {1500, 0, 1600, 0, 0, 0, 0, 0});
    parseDatagram(state, textOf(UdpMulticastCreator::createSingleMsg(&icm)));
}
BENCHMARK(BM_ParseCommandDatagram);

void BM_ParseDamagedDatagram(benchmark::State& state)
{
    // A fixed damaged datagram, measured the same way as the well-formed one.
    parseDatagram(state, QStringLiteral("\\s:II0001,d:VD0101,n:001*00\\$PTRVICM,0,12,1*00\r\n"));
}
BENCHMARK(BM_ParseDamagedDatagram);

void BM_BuildMeasurementGroup(benchmark::State& state)
{
    MsgVBW a(12.3f, 0.1f, QStringLiteral("A"), 12.5f, 0.2f, QStringLiteral("A"), 0.1f, QStringLiteral("A"),
             0.2f, QStringLiteral("A"));
    // Three copies of one sentence make a three-sentence group.
    MsgVBW b = a;
    MsgVBW c = a;
    const QList<NmeaMessage*> sentences{&a, &b, &c};
    for (auto _ : state) {
        std::unique_ptr<UdpMulticastGroupMsg> group(UdpMulticastCreator::createGroupMessageNoDest(sentences));
        // Fetching the complete array makes the group's text be built in every iteration.
        benchmark::DoNotOptimize(group->getCompletMsgArray());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildMeasurementGroup);

void BM_BinaryJunkRejected(benchmark::State& state)
{
    BinaryBlockParser parser;
    // Six bytes from a five-character literal take its terminating zero as well, then 60 filler
    // bytes follow.
    const QByteArray junk = QByteArray("RaUdP", 6) + QByteArray(60, '\x7f');
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.parseDatagram(junk));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BinaryJunkRejected);

void BM_BinaryBlockReassembled(benchmark::State& state)
{
    const QByteArray data(3000, 'x');
    for (auto _ : state) {
        // Building the parser and splitting the block stay outside the timing; only feeding the
        // datagrams and taking the image are measured.
        state.PauseTiming();
        BinaryBlockParser parser;
        const BinaryImageBlock block(data, QStringLiteral("VD0101"), QStringLiteral("XXXXXX"),
                                     QStringLiteral("RaUdP"));
        state.ResumeTiming();
        // The 3000-byte image goes in as all the datagrams the block reports, in order.
        for (quint32 n = 0; n < block.getDatagramCount(); ++n)
            parser.parseDatagram(block.getDatagram(n));
        benchmark::DoNotOptimize(parser.takeCompleteImage());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BinaryBlockReassembled);

} // namespace

int main(int argc, char** argv)
{
    QLoggingCategory::setFilterRules(QStringLiteral("net450.*=false"));
    // The unit's identity at its first start.
    UdpMulticastCreator::setSourceSFI(QStringLiteral("VD0101"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
