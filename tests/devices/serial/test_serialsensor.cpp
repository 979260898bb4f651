// The sensor line over a real pseudo-terminal: command repetition, mute handshake, raw mode.
#include "eventloop.h"
#include "logger.h"
#include "nmeamessage.h"
#include "pathresolver.h"
#include "pseudoterminal.h"
#include "serialsensor.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The sensor tells answers apart by keyword: "$PTRVCFG,4,OK" ends this command but, as a later
// test shows, not a TST one.
const QString CFG = QStringLiteral("$PTRVCFG,4,3,1,2,05,1110*4A\r\n");

class SerialSensorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        PathResolver::setRoot(root.path());
        ASSERT_TRUE(pty.open());
        ASSERT_TRUE(pty.link(PathResolver::resolve(QStringLiteral("/dev/ttyS3"))));
        ASSERT_TRUE(sensor.init("ttyS3", 4800));
        sensor.enableReceiving(true);
        QObject::connect(&sensor, &SerialSensor::receivedSerialNmea,
                         [this](NmeaMessage* m) { received.emplace_back(m); });
    }

    // Reads the terminal in pieces of up to 10 bytes while pumping the loop until at least
    // expected bytes are in. The wait's result is ignored, so a short read shows up as a mismatch
    // in the caller's comparison.
    QByteArray drain(int expected)
    {
        QByteArray out;
        processUntil([&] {
            out += pty.read(10);
            return out.size() >= expected;
        });
        return out;
    }

    QTemporaryDir root;
    PseudoTerminal pty;
    SerialSensor sensor;
    std::vector<std::unique_ptr<NmeaMessage>> received;
};

// One send from sendMessage plus ten repeatCFG calls make eleven writes. The twelfth repeatCFG
// call writes nothing, emits sigCommandFinished once, clears the command and logs the failure
// line. Repetition is driven here by direct calls, not by a timer.
TEST_F(SerialSensorTest, UnansweredCommandIsSentElevenTimesThenGivenUp)
{
    QSignalSpy finished(&sensor, &SerialSensor::sigCommandFinished);
    sensor.sendMessage(CFG);
    EXPECT_TRUE(sensor.isRepeating());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(drain(CFG.size()), CFG.toLatin1()) << "send " << i;
        sensor.repeatCFG();
    }
    EXPECT_EQ(drain(CFG.size()), CFG.toLatin1());
    EXPECT_EQ(finished.count(), 0);
    sensor.repeatCFG();
    EXPECT_EQ(pty.read(100), QByteArray());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(sensor.isRepeating());
    EXPECT_TRUE(sensor.commandToRepeat().isEmpty());
    EXPECT_TRUE(Logger::instance()->bufferedText().contains(QStringLiteral("Sending: ") + CFG.trimmed() +
                                                            QStringLiteral(" FAILED!!!!!!!!!!!!!!!!!!!!!!")));
}

TEST_F(SerialSensorTest, AnAnswerWithTheKeywordStopsTheRepetition)
{
    QSignalSpy finished(&sensor, &SerialSensor::sigCommandFinished);
    sensor.sendMessage(CFG);
    drain(CFG.size());
    pty.write("$PTRVCFG,4,OK*1B\r\n");
    // The answer is read through the event loop, so the loop is pumped until repetition stops.
    ASSERT_TRUE(processUntil([&] { return !sensor.isRepeating(); }));
    EXPECT_EQ(finished.count(), 1);
    // A TST answer does not stop a CFG, and vice versa.
    sensor.sendMessage(QStringLiteral("$PTRVTST,4,2,+00.0,00,1000*00\r\n"));
    pty.write("$PTRVCFG,4,OK*1B\r\n");
    processFor(100);
    // isRepeating is still true after the loop ran 100 ms with a CFG answer waiting on the line.
    EXPECT_TRUE(sensor.isRepeating());
}

// muteOnBefore is the mute state set before the bytes arrive; confirmed says whether
// sigSynchConfirmed must fire; muteOnAfter is the state expected afterwards.
struct HandshakeCase
{
    const char* name;
    bool muteOnBefore;
    QByteArray bytes;
    bool confirmed;
    bool muteOnAfter;
};

// gtest prints a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const HandshakeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SerialSensorHandshake : public SerialSensorTest, public ::testing::WithParamInterface<HandshakeCase>
{
};

// Per the rows, 0x13 (XOFF) confirms while mute is off and turns it on, and 0x11 (XON) confirms
// while mute is on and turns it off. XON while mute is off confirms nothing, and waitForAck then
// stays set.
TEST_P(SerialSensorHandshake, ConfirmsOnlyTheAwaitedByte)
{
    const HandshakeCase& c = GetParam();
    QSignalSpy confirmed(&sensor, &SerialSensor::sigSynchConfirmed);
    sensor.setMuteOn(c.muteOnBefore);
    sensor.setWaitForAck(true);
    pty.write(c.bytes);
    // The test waits up to 300 ms for either outcome, then 50 ms more so that a late extra signal
    // or delivery still shows in the counts.
    processUntil([&] { return confirmed.count() > 0 || !received.empty(); }, 300);
    processFor(50);
    EXPECT_EQ(confirmed.count(), c.confirmed ? 1 : 0);
    EXPECT_EQ(sensor.getMuteOn(), c.muteOnAfter);
    EXPECT_EQ(sensor.getWaitForAck(), !c.confirmed);
    if (c.confirmed) {
        // The signal's argument carries the new mute state.
        EXPECT_EQ(confirmed.at(0).at(0).toBool(), c.muteOnAfter);
        // The rest of a confirming read is dropped.
        EXPECT_TRUE(received.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, SerialSensorHandshake,
    ::testing::Values(
        HandshakeCase{"xoff_confirms_mute", false, QByteArray("\x13$GPMTW,12.5,C*02\r\n"), true, true},
        HandshakeCase{"xon_confirms_unmute", true, QByteArray("\x11"), true, false},
        HandshakeCase{"xon_while_muting_is_ignored", false, QByteArray("\x11$GPMTW,12.5,C*02\r\n"), false,
                      false},
        HandshakeCase{"data_without_the_byte", false, QByteArray("$GPMTW,12.5,C*02\r\n"), false, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SerialSensorTest, InvalidLinesAreCountedAndStillDelivered)
{
    QSignalSpy invalid(&sensor, &SerialSensor::receivedInvalidDataFromSensor);
    QSignalSpy valid(&sensor, &SerialSensor::receivedValidDataFromSensor);
    QSignalSpy dat(&sensor, &SerialSensor::sigReceivedDat);
    pty.write(
        "noise$PTRVDAT,4,+5.2,9,+5.1,9,+12.5,10,-20,980,+5.3,9,+5.2,9,23.4,23.6*65\r\n$PTRVDAT,4,*00\r\n");
    ASSERT_TRUE(processUntil([&] { return received.size() == 2; }));
    // Both delivered lines raise the valid signal, yet one invalid signal also fires. Only one
    // sigReceivedDat comes, so only one of the two DAT lines yields data.
    EXPECT_EQ(valid.count(), 2);
    EXPECT_EQ(invalid.count(), 1);
    EXPECT_EQ(dat.count(), 1);
    EXPECT_TRUE(
        Logger::instance()->bufferedText().contains(QStringLiteral("Rejected message from sensor: noise")));
}

// A sensor that babbles binary fills the service log with one short, printable line per
// discarded read, each with the count of what was dropped.
TEST_F(SerialSensorTest, DiscardedNoiseIsLoggedAsABoundedEscapedExcerpt)
{
    const QString prefix = QStringLiteral("discard buffer from sensor: ");
    const QString countEnd = QStringLiteral(" bytes)");
    // Only log text written after this offset is scanned, so lines from earlier tests are not
    // counted.
    const qsizetype before = Logger::instance()->bufferedText().size();
    QByteArray noise;
    // Byte i is 0x01 when i%7 is 0, else a line feed when i%11 is 0, else 'a'+i%20. Bytes 0 to 7
    // thus give 0x01, b to g and 0x01 again, the start checked at the end.
    for (int i = 0; i < 20000; ++i)
        noise += static_cast<char>(i % 7 == 0 ? 0x01 : (i % 11 == 0 ? '\n' : 'a' + i % 20));
    // In pieces the terminal takes whole.
    for (qsizetype at = 0; at < noise.size(); at += 1000) {
        ASSERT_EQ(pty.write(noise.mid(at, 1000)), 1000);
        processFor(10);
    }

    // The logged part of each line: the prefix up to the byte count (the log adds its own fields).
    QStringList excerpts;
    qint64 counted = 0;
    // The whole log tail is rescanned on each pass, with the list and sum reset, until the logged
    // counts add up to all 20,000 bytes.
    processUntil([&] {
        excerpts.clear();
        counted = 0;
        const QString text = Logger::instance()->bufferedText().mid(before);
        for (qsizetype at = text.indexOf(prefix); at >= 0; at = text.indexOf(prefix, at + 1)) {
            const qsizetype end = text.indexOf(countEnd, at);
            // A prefix with no " bytes)" after it yields a 400-character piece that fails the end
            // check below.
            const QString excerpt = text.mid(at, end < 0 ? 400 : end + countEnd.size() - at);
            excerpts << excerpt;
            // The count is the word after the last "(": "(1000 bytes)" gives 1000. The noise holds
            // no "(", and its 0x01 is escaped as <0x01>.
            counted += excerpt.mid(excerpt.lastIndexOf(QLatin1Char('(')) + 1)
                           .section(QLatin1Char(' '), 0, 0)
                           .toLongLong();
        }
        return counted >= noise.size();
    });
    ASSERT_FALSE(excerpts.isEmpty());
    EXPECT_EQ(counted, noise.size()) << "every discarded byte is counted once";
    for (const QString& excerpt : std::as_const(excerpts)) {
        EXPECT_LE(excerpt.size(), 400) << excerpt.left(100).toStdString();
        EXPECT_TRUE(excerpt.endsWith(countEnd)) << excerpt.left(100).toStdString();
        // Every character must be printable ASCII, so control bytes and line feeds from the noise
        // must appear escaped.
        for (const QChar c : excerpt)
            ASSERT_TRUE(c.unicode() >= 0x20 && c.unicode() < 0x7f) << excerpt.toStdString();
    }
    EXPECT_TRUE(excerpts.first().startsWith(prefix + QStringLiteral("<0x01>bcdefg<0x01>")))
        << excerpts.first().toStdString();
}

TEST_F(SerialSensorTest, RawModeCollectsBlocksAfterTheHeader)
{
    QSignalSpy blocks(&sensor, &SerialSensor::sigSendBinaryToUDP);
    sensor.setRAWDataMode(true);
    // In raw mode, the false call returns 0 and the true call at the end returns 13, the command's
    // length.
    EXPECT_EQ(sensor.sendByteArray("$PTRVSNF,1,\r\n", false), 0);
    pty.write("stale bytes");
    processFor(100);
    QByteArray payload(SerialSensor::RAW_DATA_LENGTH + 100, '\0');
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>(i * 7);
    pty.write(QByteArray("xx$RAWHEAD") + payload);
    ASSERT_TRUE(processUntil([&] { return blocks.count() == 1; }));
    processFor(100);
    // "xx" and "$RAWHEAD" precede the payload, and its 100 extra bytes do not make a second block,
    // even after another 100 ms.
    EXPECT_EQ(blocks.count(), 1);
    // "$" and the seven header bytes after it are not data.
    const QByteArray block = blocks.at(0).at(0).toByteArray();
    EXPECT_EQ(block.size(), SerialSensor::RAW_DATA_LENGTH);
    EXPECT_EQ(block, payload.left(SerialSensor::RAW_DATA_LENGTH));
    EXPECT_EQ(sensor.sendByteArray("$PTRVSNF,1,\r\n", true), 13);
}

} // namespace
