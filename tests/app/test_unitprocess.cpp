// The real unit process under a temporary root: the version stamp and the version-change
// restart, found and ended through the PID file the unit keeps inside its root.
#include "eventloop.h"
#include "unitroot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using unitroot::filesUnder;

// Kills, when it goes, every unit process started on the given root: the restarted unit is
// detached, and a test that fails before it ends must not leave it running.
class RestartedUnitReaper
{
public:
    explicit RestartedUnitReaper(const QString& root) : m_root(root.toLocal8Bit()) {}
    ~RestartedUnitReaper()
    {
        const QByteArray binary = QByteArrayLiteral(UNIT_BINARY);
        for (const QString& entry :
             QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool numeric = false;
            const pid_t pid = static_cast<pid_t>(entry.toLongLong(&numeric));
            if (!numeric || pid == ::getpid())
                continue;
            const QList<QByteArray> args =
                unitroot::readFile(QStringLiteral("/proc/%1/cmdline").arg(entry)).split('\0');
            if (!args.isEmpty() && args.first() == binary && args.contains(m_root))
                ::kill(pid, SIGKILL);
        }
    }

private:
    QByteArray m_root;
};

int runUnit(const QStringList& args, const QString& home)
{
    QProcess unit;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("TMPDIR"), home);
    env.remove(QStringLiteral("SPEEDLOG_ROOT"));
    unit.setProcessEnvironment(env);
    unit.start(QStringLiteral(UNIT_BINARY), args);
    if (!unit.waitForFinished(20000)) {
        unit.kill();
        return -1;
    }
    return unit.exitCode();
}

TEST(UnitProcess, VersionArgumentWritesOnlyTheStamp)
{
    QTemporaryDir root;
    QTemporaryDir home;
    EXPECT_EQ(runUnit({QStringLiteral("--root"), root.path(), QStringLiteral("-Version")}, home.path()), 0);
    EXPECT_EQ(filesUnder(root.path()), QStringList{QStringLiteral("opt/tervane_version")});
    QFile stamp(root.path() + QStringLiteral("/opt/tervane_version"));
    ASSERT_TRUE(stamp.open(QIODevice::ReadOnly));
    const QByteArray text = stamp.readAll();
    EXPECT_EQ(text.size(), 12);
    EXPECT_EQ(text.toLongLong() > 0, true);
    EXPECT_TRUE(filesUnder(home.path()).isEmpty());
}

TEST(UnitProcess, FirstRunOfAVersionBacksUpAndRestartsItself)
{
    QTemporaryDir root;
    QTemporaryDir home;
    QDir().mkpath(root.path() + QStringLiteral("/opt/setup_files"));
    QFile setup(root.path() + QStringLiteral("/opt/setup_files/MX44_Setup.json"));
    ASSERT_TRUE(setup.open(QIODevice::WriteOnly));
    setup.write("{ \"unitName\" : \"Main Unit\" }");
    setup.close();

    EXPECT_EQ(runUnit({QStringLiteral("--root"), root.path(), QStringLiteral("--sim-board")}, home.path()),
              0);
    EXPECT_TRUE(QFile::exists(root.path() + QStringLiteral("/opt/previously_running/1.0.14.5.ver")));
    EXPECT_TRUE(QFile::exists(root.path() + QStringLiteral("/opt/backup_setup_files/MX44_Setup.json")));

    // The restarted copy records its PID inside the root; end it through that. Whatever goes
    // wrong below, no unit of this root outlives the test.
    const RestartedUnitReaper reaper(root.path());
    const QString pidPath = root.path() + QStringLiteral("/var/run/speedlog-unit.pid");
    pid_t pid = 0;
    ASSERT_TRUE(processUntil(
        [&] {
            pid = static_cast<pid_t>(unitroot::readFile(pidPath).trimmed().toLongLong());
            return pid > 0;
        },
        30000));
    const QByteArray pidText = unitroot::readFile(pidPath);
    EXPECT_EQ(pidText, QByteArray::number(pid) + '\n') << "the file is written whole";
    EXPECT_EQ(::kill(pid, 0), 0);
    ::kill(pid, SIGTERM);
    EXPECT_TRUE(processUntil([&] { return ::kill(pid, 0) != 0 || !QFile::exists(pidPath); }, 10000));
    EXPECT_TRUE(filesUnder(home.path()).isEmpty());
}

} // namespace
