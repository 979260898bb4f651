// The real unit started on an empty root: every setup file, the channel settings, the
// error log, the sensor up-time and the calibration tables are written with their first-start contents
// (compared with the golden files in firststart/), and a second start reads them back without rewriting any
// of them. SPEEDLOG_UPDATE_GOLDEN=1 rewrites the golden files.
#include "eventloop.h"
#include "unitroot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The three folders whose files are captured. storedFiles reads only the files lying directly in
// each one, because its iterator gets no Subdirectories flag.
const char* const StoredDirs[] = {"opt/setup_files", "opt/log_files", "opt/configuration_files"};

// One captured file: its bytes and its inode number. Equal bytes alone cannot show that the second
// start left a file alone, since a file written anew can hold the same bytes. An unchanged inode
// shows the same file is still in place.
struct Stored
{
    QByteArray text;
    // Stays 0 when stat fails, so two files that cannot be stat'ed compare equal on this field.
    ino_t inode = 0;
};

// Maps each captured file's path relative to root, such as "opt/setup_files/x", to its contents.
// QMap keeps its keys sorted, so keys() of two captures compare as ordered lists.
QMap<QString, Stored> storedFiles(const QString& root)
{
    QMap<QString, Stored> files;
    for (const char* dir : StoredDirs) {
        // QDir::Hidden is set so that dot files left in these folders show up as extra keys and
        // fail the key comparison.
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(dir), QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            Stored s;
            // A file that cannot be opened is still recorded, with empty text, so it still counts
            // among the keys.
            if (f.open(QIODevice::ReadOnly))
                s.text = f.readAll();
            struct stat st
            {
            };
            if (::stat(QFile::encodeName(path).constData(), &st) == 0)
                s.inode = st.st_ino;
            files.insert(QDir(root).relativeFilePath(path), s);
        }
    }
    return files;
}

// Runs the unit on the simulated board until it has written its files, then ends it.
bool runUnitOnce(const QString& root)
{
    QProcess unit;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed so that a value set in the test's own environment does not reach the unit; the root
    // comes only from --root.
    env.remove(QStringLiteral("SPEEDLOG_ROOT"));
    unit.setProcessEnvironment(env);
    unit.setProcessChannelMode(QProcess::MergedChannels);
    unit.start(QStringLiteral(UNIT_BINARY), {QStringLiteral("--root"), root, QStringLiteral("--sim-board")});
    if (!unit.waitForStarted(5000))
        return false;
    QByteArray output;
    // Waits for the ready line, or for the unit to end on its own. If the unit exits early, the
    // predicate is still true and the exit code then decides the result.
    const bool started = processUntil(
        [&] {
            output += unit.readAll();
            return output.contains("Logger initialized!") || unit.state() == QProcess::NotRunning;
        },
        20000);
    // The unit is ended with SIGTERM. If it takes longer than 10 s it is killed, and the run
    // counts as failed.
    unit.terminate();
    const bool ended = unit.waitForFinished(10000);
    if (!ended)
        unit.kill();
    return started && ended && unit.exitCode() == 0;
}

class FirstStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(unitroot::prepareNormalStart(root.path(), QStringLiteral(UNIT_VERSION)));
    }

    QTemporaryDir root;
};

TEST_F(FirstStart, WritesEveryFileAsTheGoldenFilesAndASecondStartChangesNothing)
{
    ASSERT_TRUE(runUnitOnce(root.path()));
    const QMap<QString, Stored> first = storedFiles(root.path());
    const QString goldenDir = QStringLiteral(GOLDEN_DIR);

    // Removing the golden folder first stops files that are no longer written from lingering.
    // After the rewrite, the comparison below checks the run against its own copies.
    if (qEnvironmentVariableIntValue("SPEEDLOG_UPDATE_GOLDEN") == 1) {
        QDir(goldenDir).removeRecursively();
        for (auto it = first.cbegin(); it != first.cend(); ++it) {
            const QString path = goldenDir + QLatin1Char('/') + it.key();
            QDir().mkpath(QFileInfo(path).path());
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(it.value().text);
        }
    }

    QMap<QString, QByteArray> golden;
    // Keys are made relative to goldenDir, so they take the same "opt/..." form as the keys from
    // storedFiles.
    QDirIterator it(goldenDir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        golden.insert(QDir(goldenDir).relativeFilePath(path), f.readAll());
    }
    // Stops a missing or empty golden folder from passing together with a run that wrote nothing.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(first.keys(), golden.keys());
    for (auto g = golden.cbegin(); g != golden.cend(); ++g)
        EXPECT_EQ(first.value(g.key()).text.toStdString(), g.value().toStdString()) << g.key().toStdString();

    // The second start runs on the same root, now holding the files of the first start.
    ASSERT_TRUE(runUnitOnce(root.path()));
    const QMap<QString, Stored> second = storedFiles(root.path());
    EXPECT_EQ(second.keys(), first.keys());
    for (auto s = first.cbegin(); s != first.cend(); ++s) {
        EXPECT_EQ(second.value(s.key()).text, s.value().text) << s.key().toStdString();
        EXPECT_EQ(second.value(s.key()).inode, s.value().inode) << s.key().toStdString() << " was rewritten";
    }
}

} // namespace
