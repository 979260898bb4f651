// The service stick on the real unit: inserted with scripts/usb-stick.sh into the unit's
// root while it runs, packages land where they are taken and a paired display emulator hears
// that an update is available; a setup on the stick is merged through the unit's own two
// restarts.
#include "eventloop.h"
#include "pseudoterminal.h"
#include "unitroot.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <csignal>
#include <gtest/gtest.h>

namespace {
using unitroot::readFile;
using unitroot::writeFile;

// The unit runs in the unit namespace, or here with --net-loopback; its output is read back from
// unit.log on every call of unitOut, and a single display emulator is kept for the test that needs
// one.
class UsbStickUnit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        unitNs = qEnvironmentVariable("SPEEDLOG_NS_UNIT");
        displayNs = qEnvironmentVariable("SPEEDLOG_NS_DISPLAY");
        // Loopback mode needs all three conditions: a namespace is missing, SPEEDLOG_NET_LOOPBACK
        // is 1, and every interface is a loopback one; otherwise a missing namespace skips the
        // test.
        loopback = (unitNs.isEmpty() || displayNs.isEmpty()) &&
                   qEnvironmentVariableIntValue("SPEEDLOG_NET_LOOPBACK") == 1 && onlyLoopbackInterfaces();
        if (!loopback && (unitNs.isEmpty() || displayNs.isEmpty()))
            GTEST_SKIP() << "no network namespaces here (needs iproute2 and unshare)";
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(unitroot::prepareNormalStart(root.path()));
        for (int n = 0; n < 4; ++n) {
            ASSERT_TRUE(ports[n].open());
            ASSERT_TRUE(ports[n].link(root.path() + QStringLiteral("/dev/ttyS%1").arg(n)));
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("platform.logger.debug=true"));
        unit.setProcessEnvironment(env);
        // The output goes to a file: the copies the unit restarts as inherit it and must be
        // able to write after this process has stopped reading the first one.
        unit.setProcessChannelMode(QProcess::MergedChannels);
        // Because the log is a file, unitOut rereads the whole file each time; there is no
        // readyRead handler for the unit.
        unit.setStandardOutputFile(path(QStringLiteral("/unit.log")));
        QStringList args{QStringLiteral("--root"), root.path(), QStringLiteral("--sim-board")};
        if (loopback)
            args << QStringLiteral("--net-loopback");
        start(unit, unitNs, QStringLiteral(UNIT_BINARY), args);
        ASSERT_TRUE(unit.waitForStarted(5000));
        ASSERT_TRUE(processUntil([&] { return unitOut().contains("/dev/ttyS0"); }, 10000))
            << unitOut().constData();
    }

    void TearDown() override
    {
        if (display.state() != QProcess::NotRunning) {
            display.kill();
            display.waitForFinished(2000);
        }
        if (unit.state() != QProcess::NotRunning) {
            unit.terminate();
            if (!unit.waitForFinished(5000))
                unit.kill();
        }
        // A unit that restarted itself runs detached: its pid file names it.
        const qint64 pid = readFile(pidFile()).trimmed().toLongLong();
        if (pid > 0 && pid != unit.processId())
            ::kill(static_cast<pid_t>(pid), SIGTERM);
    }

    QString pidFile() const { return root.path() + QStringLiteral("/var/run/speedlog-unit.pid"); }
    QString path(const QString& relative) const { return root.path() + relative; }
    QByteArray unitOut() const { return readFile(path(QStringLiteral("/unit.log"))); }

    // Succeeds only when the script finishes within 10 s with exit code 0; a script that fails to
    // start also returns false.
    bool insertStick(const QStringList& options)
    {
        QProcess script;
        script.start(QStringLiteral("bash"),
                     QStringList{QStringLiteral(USB_STICK_SCRIPT), QStringLiteral("insert"), root.path()} +
                         options);
        return script.waitForFinished(10000) && script.exitCode() == 0;
    }

    static void start(QProcess& process, const QString& ns, const QString& program, const QStringList& args)
    {
        if (ns.isEmpty())
            process.start(program, args);
        else
            process.start(QStringLiteral("ip"),
                          QStringList{QStringLiteral("netns"), QStringLiteral("exec"), ns, program} + args);
    }

    static bool onlyLoopbackInterfaces()
    {
        const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
        // std::all_of is true for an empty list as well.
        return std::all_of(all.cbegin(), all.cend(), [](const QNetworkInterface& i) {
            return i.flags().testFlag(QNetworkInterface::IsLoopBack);
        });
    }

    QString unitNs;
    QString displayNs;
    bool loopback = false;
    QTemporaryDir root;
    std::array<PseudoTerminal, 4> ports;
    QProcess unit;
    QProcess display;
    QByteArray displayOut;
};

TEST_F(UsbStickUnit, PackagesAreTakenAndThePairedDisplayIsToldAnUpdateIsAvailable)
{
    const QString scriptPath = path(QStringLiteral("/display.script"));
    // The display pairs, waits up to 10 s for the confirmation and up to 15 s for the update
    // notice, then quits with exit code 0 only if both came.
    ASSERT_TRUE(writeFile(scriptPath, "pair\nexpect \\$PTRVIDM,0,1,Confirm 10\n"
                                      "expect \\$PTRVICM,0,33,0,3\\* 15\nquit\n"));
    display.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&display, &QProcess::readyRead, [this] { displayOut += display.readAll(); });
    QStringList args{QStringLiteral("--unit"),       QStringLiteral("VD0101"),
                     QStringLiteral("--sfi"),        QStringLiteral("II0001"),
                     QStringLiteral("--mac"),        QStringLiteral("02:00:00:00:00:01"),
                     QStringLiteral("--script"),     scriptPath,
                     QStringLiteral("--exit-after"), QStringLiteral("40")};
    if (loopback)
        args << QStringLiteral("--loopback");
    start(display, displayNs, QStringLiteral(DISPLAY_BINARY), args);
    ASSERT_TRUE(display.waitForStarted(5000));
    // The stick is inserted only after pairing is confirmed, so the display is paired when the
    // unit announces the update.
    ASSERT_TRUE(processUntil([&] { return displayOut.contains("IDM,0,1,Confirm,"); }, 15000))
        << displayOut.constData();

    ASSERT_TRUE(writeFile(path(QStringLiteral("/packages/PK_R004")), "main unit package"));
    ASSERT_TRUE(writeFile(path(QStringLiteral("/packages/PK_R005_1.2.0")), "display package"));
    // The packages are written outside the stick and handed to the script, which puts them on it.
    ASSERT_TRUE(insertStick({QStringLiteral("--package"), path(QStringLiteral("/packages/PK_R004")),
                             QStringLiteral("--package"), path(QStringLiteral("/packages/PK_R005_1.2.0"))}));

    // The display ends either after its script quits or after --exit-after 40 s; the exit code
    // then tells which.
    ASSERT_TRUE(processUntil([&] { return display.state() == QProcess::NotRunning; }, 30000))
        << displayOut.constData();
    EXPECT_EQ(display.exitCode(), 0) << displayOut.constData() << unitOut().constData();
    EXPECT_EQ(readFile(path(QStringLiteral("/opt/version_info/update/PK_R004"))),
              QByteArray("main unit package"));
    // The display package is expected under its name without the version suffix.
    EXPECT_EQ(readFile(path(QStringLiteral("/var/www/PK_R005"))), QByteArray("display package"));
    // The setup went to the stick on the same insertion.
    EXPECT_EQ(readFile(path(QStringLiteral("/media/usb0/tervane/downloaded_setups/99999/setup/rv2_setup"))),
              readFile(path(QStringLiteral("/opt/setup_files/rv2_setup"))));
    EXPECT_EQ(unit.state(), QProcess::Running);
}

TEST_F(UsbStickUnit, ASetupOnTheStickIsMergedThroughTwoRestarts)
{
    // The baseline of mx44_setup is only read after rv2_setup exists.
    ASSERT_TRUE(
        processUntil([&] { return QFile::exists(path(QStringLiteral("/opt/setup_files/rv2_setup"))); }));
    const QByteArray mx44Before = readFile(path(QStringLiteral("/opt/setup_files/mx44_setup")));
    // The uploaded files hold only the keys to merge, not complete setups.
    ASSERT_TRUE(writeFile(path(QStringLiteral("/upload/rv2_setup")), R"({ "vesselMaxSpeed" : 30 })"));
    ASSERT_TRUE(writeFile(path(QStringLiteral("/upload/mx44_setup")),
                          R"({ "serialNumber" : 4711, "unitName" : "Bridge" })"));
    // Recorded so that the pid file can later be told apart from the first process.
    const qint64 firstPid = unit.processId();
    ASSERT_TRUE(insertStick({QStringLiteral("--setup"), path(QStringLiteral("/upload"))}));

    // The unit leaves with 0, the copy merges and restarts again, the third one runs.
    ASSERT_TRUE(processUntil([&] { return unit.state() == QProcess::NotRunning; }, 15000))
        << unitOut().constData();
    EXPECT_EQ(unit.exitCode(), 0) << unitOut().constData();
    // The pid file naming another process shows that a restarted copy is running; 0 from an empty
    // or missing file keeps the loop waiting.
    ASSERT_TRUE(processUntil(
        [&] {
            const qint64 pid = readFile(pidFile()).trimmed().toLongLong();
            return pid > 0 && pid != firstPid;
        },
        15000))
        << unitOut().constData();
    const QByteArray rv2 = readFile(path(QStringLiteral("/opt/setup_files/rv2_setup")));
    // The match includes the closing brace, so the merged key is expected to be the last one in
    // the file.
    EXPECT_TRUE(rv2.contains("\"vesselMaxSpeed\" : 30 }")) << rv2.constData();
    const QByteArray mx44 = readFile(path(QStringLiteral("/opt/setup_files/mx44_setup")));
    EXPECT_TRUE(mx44.contains("\"unitName\" : \"Bridge\"")) << mx44.constData();
    // A unit that never had a serial number takes the stick's.
    EXPECT_TRUE(mx44.contains("\"serialNumber\" : 4711,")) << mx44.constData() << mx44Before.constData();
    // After the merge this folder must no longer exist.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("/opt/new_setup_files"))));
    // The copy that merged wrote its result to the service log on the stick.
    QByteArray logs;
    // Every .txt file at the stick's root is joined, so the message may be in any of them.
    for (const QString& name : QDir(path(QStringLiteral("/media/usb0"))).entryList({QStringLiteral("*.txt")}))
        logs += readFile(path(QStringLiteral("/media/usb0/")) + name);
    EXPECT_TRUE(logs.contains("Setup imported, files changed: 2")) << logs.constData();
}

} // namespace
