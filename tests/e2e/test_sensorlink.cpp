// The unit process and the sensor emulator on a temporary root: data arrives, first contact
// is answered or repeated and given up, a noisy line keeps working, a lost sensor returns.
#include "eventloop.h"
#include "pseudoterminal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTime>
#include <array>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary root; the unit and the sensor emulator are started by the test
// body, not here, and their merged output is collected into unitOut and emulatorOut, which the
// helpers below poll.
class UnitSensorLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // A unit that has run this version before starts straight into normal mode.
        QDir().mkpath(root.path() + QStringLiteral("/opt/previously_running"));
        // Opening the file for writing creates it empty, and that is enough for the marker; the
        // QFile closes it when it goes out of scope.
        QFile marker(root.path() + QStringLiteral("/opt/previously_running/1.0.14.5.ver"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        // Only ttyS0 to ttyS2 are made here; ttyS3 is linked by the emulator itself, which is why
        // startEmulator waits for that link.
        for (int n = 0; n < 3; ++n) {
            ASSERT_TRUE(ports[n].open());
            ASSERT_TRUE(ports[n].link(root.path() + QStringLiteral("/dev/ttyS%1").arg(n)));
        }
    }

    void TearDown() override
    {
        // The unit is stopped before the emulator.
        for (QProcess* p : {&unit, &emulator})
            stop(*p);
    }

    // Escalates from terminate to kill when the process ignores the request for 5 s, then waits up
    // to 2 s more so the process has ended before the QProcess is restarted or destroyed.
    static void stop(QProcess& p)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(5000))
            p.kill();
        p.waitForFinished(2000);
    }

    // With an empty script the emulator runs without --script. Each call adds another readyRead
    // connection, so the emulator's signals must be disconnected before calling this a second
    // time, or every chunk of output would be appended twice.
    void startEmulator(const QStringList& script)
    {
        QStringList args{QStringLiteral("--root"), root.path()};
        if (!script.isEmpty()) {
            const QString path = root.path() + QStringLiteral("/sensor.script");
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(script.join(QLatin1Char('\n')).toUtf8() + '\n');
            args << QStringLiteral("--script") << path;
        }
        // Cleared so that counts after a restart only see the new run's output.
        emulatorOut.clear();
        emulator.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&emulator, &QProcess::readyRead, [this] { emulatorOut += emulator.readAll(); });
        emulator.start(QStringLiteral(EMULATOR_BINARY), args);
        ASSERT_TRUE(emulator.waitForStarted(5000));
        // The unit must not be started before this link exists, or it would find no sensor port at
        // ttyS3.
        ASSERT_TRUE(processUntil([&] { return QFileInfo(root.path() + QStringLiteral("/dev/ttyS3")).isSymLink(); }));
    }

    void startUnit()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("platform.logger.debug=true"));
        unit.setProcessEnvironment(env);
        unit.setProcessChannelMode(QProcess::MergedChannels);
        // Connected once per test, since startUnit is called only once in each.
        QObject::connect(&unit, &QProcess::readyRead, [this] { unitOut += unit.readAll(); });
        unit.start(QStringLiteral(UNIT_BINARY), {QStringLiteral("--root"), root.path(), QStringLiteral("--sim-board")});
        ASSERT_TRUE(unit.waitForStarted(5000));
    }

    // Counts occurrences in everything logged since start, so a caller that wants new lines passes
    // a baseline plus the extra number, e.g. before + 4.
    bool unitLogs(const QByteArray& text, int timeoutMs, int times = 1)
    {
        return processUntil([&] { return unitOut.count(text) >= times; }, timeoutMs);
    }
    bool emulatorShows(const QByteArray& text, int timeoutMs, int times = 1)
    {
        return processUntil([&] { return emulatorOut.count(text) >= times; }, timeoutMs);
    }

    // Times (seconds of the day) at which the emulator received lines containing `text`.
    QList<double> emulatorTimesOf(const QByteArray& text) const
    {
        QList<double> times;
        for (const QByteArray& line : emulatorOut.split('\n')) {
            // Only lines containing "<-" are counted; any other line with the text is skipped.
            if (!line.contains(text) || !line.contains("<-"))
                continue;
            // The first 12 characters are read as HH:mm:ss.zzz, e.g. "12:00:01.250" gives 43201.25
            // seconds; lines without a valid time there are left out.
            const QTime t = QTime::fromString(QString::fromLatin1(line.left(12)), QStringLiteral("HH:mm:ss.zzz"));
            if (t.isValid())
                times << t.msecsSinceStartOfDay() / 1000.0;
        }
        return times;
    }

    QTemporaryDir root;
    std::array<PseudoTerminal, 3> ports;
    QProcess unit;
    QProcess emulator;
    QByteArray unitOut;
    QByteArray emulatorOut;
};

TEST_F(UnitSensorLink, DataArrivesAndAnAnsweredConfigurationIsNotRepeated)
{
    startEmulator({});
    startUnit();
    ASSERT_TRUE(unitLogs("Received message from sensor: $PTRVDAT,4,", 8000)) << unitOut.constData();
    // First contact five seconds after power-on.
    ASSERT_TRUE(emulatorShows("(CFG: answered)", 9000)) << emulatorOut.constData();
    ASSERT_TRUE(unitLogs("Received message from sensor: $PTRVCFG,4,OK", 3000));
    // Waits 4.5 s past the answer so that a repeated configuration would have shown up; exactly
    // one CFG line in the emulator's output means none was sent again.
    processFor(4500);
    EXPECT_EQ(emulatorOut.count("$PTRVCFG,"), 1) << emulatorOut.constData();
    EXPECT_FALSE(unitOut.contains("Error NMEA")) << unitOut.constData();
}

TEST_F(UnitSensorLink, NoiseAndMalformedLinesAreLoggedAndReceptionGoesOn)
{
    // Noise, garbage and bad checksums are mixed into the sensor's stream to check that the unit
    // logs them and keeps reading.
    startEmulator({QStringLiteral("fault noise 4"), QStringLiteral("fault garbage 2"), QStringLiteral("fault badcrc 3")});
    startUnit();
    ASSERT_TRUE(unitLogs("Error NMEA: ", 10000)) << unitOut.constData();
    ASSERT_TRUE(unitLogs("Invalid message from sensor", 2000));
    // Baseline taken after the errors, so the next wait needs four fresh data sentences within 6
    // s.
    const qsizetype before = unitOut.count("Received message from sensor: $PTRVDAT,4,");
    ASSERT_TRUE(unitLogs("Received message from sensor: $PTRVDAT,4,", 6000, static_cast<int>(before + 4)));
    EXPECT_EQ(unit.state(), QProcess::Running);
}

TEST_F(UnitSensorLink, ASensorThatDisappearsAndComesBackIsReadAgain)
{
    startEmulator({});
    startUnit();
    ASSERT_TRUE(unitLogs("Received message from sensor: $PTRVDAT,4,", 8000));
    stop(emulator);
    ASSERT_TRUE(unitLogs("Serial port lost: ", 5000)) << unitOut.constData();
    // The extra 500 ms lets a repeated loss report appear, which the count then rules out.
    processFor(500);
    EXPECT_EQ(unitOut.count("Serial port lost: "), 1);

    // Drops the old readyRead connection before startEmulator connects a new one.
    emulator.disconnect();
    startEmulator({});
    ASSERT_TRUE(unitLogs("Serial port reopened: ", 8000)) << unitOut.constData();
    // Counts any line with the data sentence, and two more must follow the reopening.
    const qsizetype before = unitOut.count("$PTRVDAT,4,");
    ASSERT_TRUE(unitLogs("$PTRVDAT,4,", 5000, static_cast<int>(before + 2)));
}

} // namespace
