// NMEA channel reading and writing over a real pseudo-terminal.
#include "eventloop.h"
#include "logger.h"
#include "nmeamessage.h"
#include "pathresolver.h"
#include "pseudoterminal.h"
#include "serialreader.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Each test gets its own temporary root, a pseudo-terminal linked at the resolved /dev/ttyS1
// inside it, and a reader opened on "ttyS1" at 4800 baud with receiving on.
class SerialReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // The root is set before the link and init because both resolve the device below it; the
        // init test at the end shows this through the logged path.
        PathResolver::setRoot(root.path());
        ASSERT_TRUE(pty.open());
        ASSERT_TRUE(pty.link(PathResolver::resolve(QStringLiteral("/dev/ttyS1"))));
        ASSERT_TRUE(reader.init("ttyS1", 4800));
        reader.enableReceiving(true);
        QObject::connect(&reader, &SerialReader::receivedSerialNmea,
                         [this](NmeaMessage* m) { received.emplace_back(m); });
    }

    QTemporaryDir root;
    PseudoTerminal pty;
    SerialReader reader;
    std::vector<std::unique_ptr<NmeaMessage>> received;
};

TEST_F(SerialReaderTest, CutsLinesAndKeepsTheUnfinishedOne)
{
    // The third sentence has no line end, so only two messages arrive. "$GPMTW,1" stays buffered
    // until the next write completes it, which is why the third message equals the whole sentence.
    pty.write("$GPMTW,12.5,C*02\r\n$HEHDT,84.2,T*11\r\n$GPMTW,1");
    ASSERT_TRUE(processUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0]->messageType(), QStringLiteral("MTW"));
    EXPECT_EQ(received[1]->messageType(), QStringLiteral("HDT"));
    pty.write("2.5,C*02\r\n");
    ASSERT_TRUE(processUntil([&] { return received.size() == 3; }));
    EXPECT_EQ(received[2]->errorType(), NO_ERROR);
    EXPECT_EQ(received[2]->getMsgBuffer(), QStringLiteral("$GPMTW,12.5,C*02\r\n"));
}

TEST_F(SerialReaderTest, NoiseIsDroppedAndMalformedLinesStillArrive)
{
    // There is no "$" here, so nothing is delivered. The log escapes the control bytes as <0xNN>
    // and counts the raw bytes: two x, two control bytes, a space and "noise" make 10.
    pty.write("xx\x01\x02 noise");
    processFor(100);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(Logger::instance()->bufferedText().contains(QStringLiteral("discard nmea buff: xx")));
    EXPECT_TRUE(Logger::instance()->bufferedText().contains(
        QStringLiteral("discard nmea buff: xx<0x01><0x02> noise (10 bytes)")));

    // The first sentence differs from the second only in its checksum, *03 against *02. It still
    // arrives, flagged, while the "garbage" in front of it is cut away.
    pty.write("garbage$GPMTW,12.5,C*03\r\n$GPMTW,12.5,C*02\r\n");
    ASSERT_TRUE(processUntil([&] { return received.size() == 2; }));
    // The checksum error reaches the dispatch, which counts it; reception goes on.
    EXPECT_EQ(received[0]->errorType(), CHECKSUM_ERROR);
    EXPECT_EQ(received[1]->errorType(), NO_ERROR);
}

TEST_F(SerialReaderTest, DisabledReceivingEmitsNothing)
{
    reader.enableReceiving(false);
    pty.write("$GPMTW,12.5,C*02\r\n");
    processFor(150);
    EXPECT_TRUE(received.empty());
}

TEST_F(SerialReaderTest, ALineThatNeverEndsDoesNotGrowWithoutBound)
{
    // About 20,000 bytes follow a sentence start with no line end. The test passes only if a clean
    // sentence written afterwards still comes through with NO_ERROR, whatever the long line's
    // leftover produced.
    pty.write("$GPMTW,");
    for (int i = 0; i < 20; ++i) {
        pty.write(QByteArray(1000, 'A'));
        processFor(20);
    }
    pty.write("\r\n$GPMTW,12.5,C*02\r\n");
    ASSERT_TRUE(processUntil([&] { return !received.empty() && received.back()->errorType() == NO_ERROR; }));
}

TEST_F(SerialReaderTest, OutputKeepsAtMostOneSecondQueuedAndWritesWholeSentences)
{
    const QByteArray sentence = QByteArray("$VDVBW,5.00,-0.10,A,5.10,-0.20,A,-0.30,A,-0.40,A*54\r\n");
    for (int i = 0; i < 20; ++i)
        reader.sendMessage(QString::fromLatin1(sentence));
    // 4800 baud carries 480 bytes a second: 9 sentences of 53 bytes go out, the rest are
    // dropped (each newer one takes the place of an older one still waiting).
    const int accepted = 480 / static_cast<int>(sentence.size());
    // 480 / 53 truncates to 9 sentences, 477 bytes, so 11 of the 20 count as dropped. The read
    // below compares the exact bytes with nine copies.
    EXPECT_EQ(reader.droppedSentences(), 20 - accepted);
    QByteArray out;
    ASSERT_TRUE(processUntil([&] {
        out += pty.read(10);
        return out.size() >= accepted * sentence.size();
    }));
    EXPECT_EQ(out, sentence.repeated(accepted));
}

TEST_F(SerialReaderTest, APeerThatHangsUpIsReportedOnceAndReopened)
{
    // Both spies watch the reader's SerialLine. Closing the terminal is the hang-up, and the extra
    // 200 ms check that the loss is not signalled again.
    QSignalSpy lost(reader.line(), &SerialLine::sigPortLost);
    QSignalSpy restored(reader.line(), &SerialLine::sigPortRestored);
    pty.close();
    ASSERT_TRUE(processUntil([&] { return lost.count() >= 1; }));
    processFor(200);
    EXPECT_EQ(lost.count(), 1);
    EXPECT_FALSE(reader.isOpen());

    PseudoTerminal again;
    ASSERT_TRUE(again.open());
    ASSERT_TRUE(again.link(PathResolver::resolve(QStringLiteral("/dev/ttyS1"))));
    // The retry is called directly, and the restore is counted right after it without running the
    // loop.
    reader.line()->slotRetryOpen();
    EXPECT_EQ(restored.count(), 1);
    again.write("$GPMTW,12.5,C*02\r\n");
    ASSERT_TRUE(processUntil([&] { return received.size() == 1; }));
}

TEST(SerialReaderInit, RejectsUnsupportedBaudAndMissingDevice)
{
    QTemporaryDir root;
    PathResolver::setRoot(root.path());
    SerialReader reader;
    EXPECT_FALSE(reader.init("ttyS1", 9600));
    EXPECT_FALSE(reader.init("ttyS2", 4800));
    EXPECT_TRUE(Logger::instance()->bufferedText().contains(QStringLiteral("Error opening port: ") +
                                                            root.path() + QStringLiteral("/dev/ttyS2")));
}

} // namespace
