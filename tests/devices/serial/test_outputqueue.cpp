// The paced output of one NMEA channel on driven time: what reaches the wire and when, what is
// dropped when more is offered than the baud rate carries, and that alerts go first.
#include "clock.h"
#include "outputqueue.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

constexpr qint64 START_MS = 1'700'000'000'000;

QByteArray sentence(const char* address, int length)
{
    QByteArray s = QByteArray("$") + address + ",";
    while (s.size() < length - 5)
        s += '1';
    return s + "*00\r\n";
}

// The unit's default serial set as the output cycle writes it, one cycle's worth (282 bytes).
const QList<QByteArray> DefaultCycle = {
    sentence("VDVBW", 48), sentence("VDVLW", 38), sentence("VDMTW", 17),    sentence("VDVHW", 40),
    sentence("IIDPT", 27), sentence("VDCUR", 47), sentence("PTRVVBWX", 65),
};

class Queue : public ::testing::Test
{
protected:
    Queue()
        : queue([this](const QByteArray& bytes) {
              wire << Written{Clock::nowMs() - START_MS, bytes};
              return bytes.size();
          })
    {
        Clock::setFixedMs(START_MS);
        queue.setBaud(4800);
    }
    ~Queue() override { Clock::setFixedMs(-1); }

    struct Written
    {
        qint64 at;
        QByteArray bytes;
    };
    QList<Written> wire;
    OutputQueue queue;
};

TEST_F(Queue, OneCycleGoesOutPacedToTheBaudRate)
{
    for (const QByteArray& s : DefaultCycle)
        queue.enqueue(s, OutputQueue::priorityOf(s));
    Clock::advanceMs(1000);
    ASSERT_EQ(wire.size(), DefaultCycle.size());
    // 282 bytes at 480 bytes a second take about 590 ms; the port is fed at most 200 ms ahead.
    EXPECT_EQ(wire.first().at, 0);
    EXPECT_GT(wire.last().at, 200);
    EXPECT_EQ(queue.dropped(), 0);
}

TEST_F(Queue, DefaultSetTwiceASecondNeverWaitsMoreThanASecond)
{
    // DATR on the LAN makes each sensor sentence (2 Hz) start a cycle: about 560 bytes a
    // second against 480.
    for (int half = 0; half < 120; ++half) {
        for (const QByteArray& s : DefaultCycle)
            queue.enqueue(s, OutputQueue::priorityOf(s));
        Clock::advanceMs(500);
    }
    EXPECT_LE(queue.maxBacklogMs(), OutputQueue::BudgetMs + 1);
    // What was written fits the wire: 60 s carry at most 28,800 bytes.
    qint64 bytes = 0;
    for (const Written& w : wire)
        bytes += w.bytes.size();
    EXPECT_LE(bytes, 28800 + 200);
    // Drops per minute, by type: the navigation sentences are never among them.
    const auto& byType = queue.droppedByType();
    EXPECT_GT(queue.dropped(), 0);
    EXPECT_LT(queue.dropped(), 200);
    EXPECT_EQ(byType.value(QStringLiteral("VBW")), 0);
    EXPECT_EQ(byType.value(QStringLiteral("VHW")), 0);
    EXPECT_EQ(byType.value(QStringLiteral("DPT")), 0);
    std::printf("drops in 60 s at 4800 baud: %lld (VBWX %lld, CUR %lld, VLW %lld, MTW %lld)\n",
                static_cast<long long>(queue.dropped()), static_cast<long long>(byType.value("PTRVVBWX")),
                static_cast<long long>(byType.value("CUR")), static_cast<long long>(byType.value("VLW")),
                static_cast<long long>(byType.value("MTW")));
}

TEST_F(Queue, AnAlertOvertakesWaitingMeasurements)
{
    for (int i = 0; i < 2; ++i)
        for (const QByteArray& s : DefaultCycle)
            queue.enqueue(s, OutputQueue::priorityOf(s));
    const QByteArray alr = sentence("VDALR", 60);
    ASSERT_TRUE(queue.enqueue(alr, OutputQueue::priorityOf(alr)));
    Clock::advanceMs(1500);
    qsizetype at = -1;
    for (qsizetype i = 0; i < wire.size(); ++i)
        if (wire[i].bytes == alr)
            at = i;
    ASSERT_GE(at, 0);
    EXPECT_LE(wire[at].at, 250) << "the alert waited behind measurements";
}

TEST_F(Queue, AFullLineDropsWholeSentencesAndCountsThem)
{
    QList<QByteArray> offered;
    int accepted = 0;
    for (int i = 0; i < 20; ++i) {
        offered << sentence(QByteArray("PTRVX").append(char('A' + i)).constData(), 80);
        accepted += queue.enqueue(offered.last(), PriorityProprietary) ? 1 : 0;
    }
    // One second holds 480 bytes: six of 80; the later ones find the line full.
    EXPECT_EQ(accepted, 6);
    EXPECT_EQ(queue.dropped(), 14);
    Clock::advanceMs(2000);
    ASSERT_EQ(wire.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(wire[i].bytes, offered[i]) << "whole sentences, in order";
}

TEST_F(Queue, AFresherSentenceReplacesAWaitingOneOfItsType)
{
    for (int i = 0; i < 10; ++i)
        queue.enqueue(sentence("VDVBW", 80), PriorityNavigation);
    const QByteArray fresh = QByteArray("$VDVBW,9,") + QByteArray(66, '9') + "*00\r\n";
    ASSERT_TRUE(queue.enqueue(fresh, PriorityNavigation));
    Clock::advanceMs(3000);
    EXPECT_EQ(wire.last().bytes, fresh);
}

TEST_F(Queue, TypeAndPriorityFromTheAddress)
{
    EXPECT_EQ(OutputQueue::typeOf("$VDVBW,1*00\r\n"), QStringLiteral("VBW"));
    EXPECT_EQ(OutputQueue::typeOf("$PTRVDLI,1*00\r\n"), QStringLiteral("PTRVDLI"));
    EXPECT_EQ(OutputQueue::priorityOf("$VDHBT,60,A,1*00\r\n"), PriorityAlert);
    EXPECT_EQ(OutputQueue::priorityOf("$IIDPT,1*00\r\n"), PriorityNavigation);
    EXPECT_EQ(OutputQueue::priorityOf("$VDMTW,1*00\r\n"), PriorityStandard);
    EXPECT_EQ(OutputQueue::priorityOf("garbage"), PriorityProprietary);
}

} // namespace
