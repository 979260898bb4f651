// Start modes: markers, folder copies and backups in the application directory.
#include "pathresolver.h"
#include "startupcontrol.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates any missing parent folders and writes content over any earlier file. A failed open ends
// only this helper, because of how ASSERT works in a void function.
void touch(const QString& path, const QByteArray& content = QByteArray())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray read(const QString& path)
{
    QFile f(path);
    // "<missing>" lets an absent file fail a content comparison with a readable value.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// One row of the table: its name, which three marker files to create, and the start mode expected.
struct ModeCase
{
    const char* name;
    bool versionMarker;
    bool importMarker;
    bool overwriteSerial;
    StartupControl::StartMode mode;
};

// Lets gtest print a row by its name in failure messages.
void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartModes : public ::testing::TestWithParam<ModeCase>
{
protected:
    void SetUp() override
    {
        PathResolver::setRoot(root.path());
        // app() goes through StartupControl::appPath, so every path follows the temporary root and
        // the "/opt" application directory set here.
        PathResolver::setAppDir(QStringLiteral("/opt"));
    }
    QString app(const QString& relative) { return StartupControl::appPath(relative); }
    QTemporaryDir root;
};

TEST_P(StartModes, MarkersSelectTheMode)
{
    const ModeCase& c = GetParam();
    if (c.versionMarker)
        touch(app(QStringLiteral("previously_running/1.0.14.5.ver")));
    if (c.importMarker)
        touch(app(QStringLiteral("new_setup_files/exist")));
    if (c.overwriteSerial)
        touch(app(QStringLiteral("new_setup_files/overwrite_serial")));
    EXPECT_EQ(StartupControl::decideStartMode(), c.mode);
    EXPECT_TRUE(QFile::exists(app(QStringLiteral("previously_running/1.0.14.5.ver"))));
}

// With no version marker, the start is a version change whether or not an import is pending. The
// serial marker counts only together with the import marker.
INSTANTIATE_TEST_SUITE_P(
    Markers, StartModes,
    ::testing::Values(
        ModeCase{"normal_start", true, false, false, StartupControl::NORMAL},
        ModeCase{"import_keeps_serial", true, true, false, StartupControl::IMPORT_SETUP},
        ModeCase{"import_with_serial", true, true, true, StartupControl::IMPORT_SETUP_WITH_SERIAL},
        ModeCase{"serial_marker_alone_is_normal", true, false, true, StartupControl::NORMAL},
        ModeCase{"first_run_of_version", false, false, false, StartupControl::VERSION_CHANGE},
        ModeCase{"first_run_wins_over_import", false, true, false, StartupControl::VERSION_CHANGE}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(StartModes, VersionChangeTakesBothBackupsAndRenewsTheMarkerFolder)
{
    touch(app(QStringLiteral("setup_files/RV2_Setup.json")), "{ \"a\" : 1 }");
    touch(app(QStringLiteral("configuration_files/sub/table.txt")), "1,2");
    touch(app(QStringLiteral("previously_running/1.0.13.0.ver")));
    EXPECT_EQ(StartupControl::decideStartMode(), StartupControl::VERSION_CHANGE);
    EXPECT_EQ(read(app(QStringLiteral("backup_setup_files/RV2_Setup.json"))), QByteArray("{ \"a\" : 1 }"));
    EXPECT_EQ(read(app(QStringLiteral("backup_configuration_files/sub/table.txt"))), QByteArray("1,2"));
    EXPECT_FALSE(QFile::exists(app(QStringLiteral("previously_running/1.0.13.0.ver"))));
    EXPECT_EQ(StartupControl::decideStartMode(), StartupControl::NORMAL);
}

// A power cut during a setup write leaves the write's temporary file beside the setup file,
// which still holds its last complete contents: the temporary file is no setup to keep.
TEST_F(StartModes, LeftoverTemporaryFilesAreRemovedAtStartAndNeverCopied)
{
    touch(app(QStringLiteral("setup_files/RV2_Setup.json")), "{ \"a\" : 1 }");
    touch(app(QStringLiteral("setup_files/.RV2_Setup.json.tmp")), "{ \"a\" : ");
    touch(app(QStringLiteral("setup_files/saved_configs/.one.tmp")), "{");
    touch(app(QStringLiteral("configuration_files/.table.txt.tmp")), "1,");
    touch(app(QStringLiteral("configuration_files/table.txt")), "1,2");
    // Besides the backups, the leftover .tmp files are removed from the source folders and never
    // reach the backup folders, at any depth.
    EXPECT_EQ(StartupControl::decideStartMode(), StartupControl::VERSION_CHANGE);
    EXPECT_EQ(read(app(QStringLiteral("backup_setup_files/RV2_Setup.json"))), QByteArray("{ \"a\" : 1 }"));
    for (const char* gone :
         {"setup_files/.RV2_Setup.json.tmp", "setup_files/saved_configs/.one.tmp",
          "configuration_files/.table.txt.tmp", "backup_setup_files/.RV2_Setup.json.tmp",
          "backup_setup_files/saved_configs/.one.tmp", "backup_configuration_files/.table.txt.tmp"})
        EXPECT_FALSE(QFileInfo::exists(app(QLatin1String(gone)))) << gone;
    EXPECT_EQ(read(app(QStringLiteral("backup_configuration_files/table.txt"))), QByteArray("1,2"));

    // Nor does a copy take one that appears later (a pending import, say).
    touch(app(QStringLiteral("new_setup_files/.late.tmp")), "{");
    touch(app(QStringLiteral("new_setup_files/late")), "{ }");
    ASSERT_TRUE(
        StartupControl::copyRecursively(app(QStringLiteral("new_setup_files")), app(QStringLiteral("copy"))));
    EXPECT_TRUE(QFileInfo::exists(app(QStringLiteral("copy/late"))));
    EXPECT_FALSE(QFileInfo::exists(app(QStringLiteral("copy/.late.tmp"))));
}

TEST_F(StartModes, PendingConfigurationReplacesTheFolderAfterABackup)
{
    touch(app(QStringLiteral("previously_running/1.0.14.5.ver")));
    touch(app(QStringLiteral("configuration_files/old.txt")), "old");
    touch(app(QStringLiteral("new_configuration_files/exist")));
    touch(app(QStringLiteral("new_configuration_files/new.txt")), "new");
    // The pending folder turns a normal start into a replacement. The old configuration_files
    // contents go to backup_configuration_files_usb, and then the new folder's files take their
    // place.
    EXPECT_EQ(StartupControl::decideStartMode(), StartupControl::NORMAL);
    EXPECT_EQ(read(app(QStringLiteral("backup_configuration_files_usb/old.txt"))), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(app(QStringLiteral("configuration_files/old.txt"))));
    EXPECT_EQ(read(app(QStringLiteral("configuration_files/new.txt"))), QByteArray("new"));
}

TEST_F(StartModes, PendingConfigurationIsTakenOnceAndTheBackupKeepsTheTablesFromBefore)
{
    touch(app(QStringLiteral("previously_running/1.0.14.5.ver")));
    touch(app(QStringLiteral("configuration_files/table.txt")), "old");
    touch(app(QStringLiteral("new_configuration_files/exist")));
    touch(app(QStringLiteral("new_configuration_files/table.txt")), "new");
    // Three starts in a row. The pending folder is taken only once, so the backup still holds
    // "old" instead of the new table.
    for (int start = 0; start < 3; ++start)
        EXPECT_EQ(StartupControl::decideStartMode(), StartupControl::NORMAL);
    EXPECT_EQ(read(app(QStringLiteral("configuration_files/table.txt"))), QByteArray("new"));
    EXPECT_EQ(read(app(QStringLiteral("backup_configuration_files_usb/table.txt"))), QByteArray("old"));
    // The "exist" marker is not carried into configuration_files, and the pending folder is
    // removed.
    EXPECT_FALSE(QFile::exists(app(QStringLiteral("configuration_files/exist"))));
    EXPECT_FALSE(QFileInfo::exists(app(QStringLiteral("new_configuration_files"))));
}

TEST_F(StartModes, ImportMergesTheDeliveredSetupAndRemovesTheFolder)
{
    // Only keys already in the existing file take the delivered values. "extra" is dropped, and
    // the output format must match the expected text byte for byte.
    touch(app(QStringLiteral("setup_files/rv2_setup")), R"({ "vesselLength" : 148, "vesselMaxSpeed" : 22 })");
    touch(app(QStringLiteral("new_setup_files/rv2_setup")), R"({ "vesselMaxSpeed" : 30, "extra" : 1 })");
    touch(app(QStringLiteral("new_setup_files/exist")));
    StartupControl::runImport(StartupControl::IMPORT_SETUP);
    EXPECT_EQ(read(app(QStringLiteral("setup_files/rv2_setup"))),
              QByteArray(R"({ "vesselLength" : 148, "vesselMaxSpeed" : 30 })"));
    EXPECT_FALSE(QFileInfo::exists(app(QStringLiteral("new_setup_files"))));
}

TEST_F(StartModes, VersionChangeMergeOfTheFreshBackupChangesNoFile)
{
    // Merging the backup just taken leaves both files byte for byte as they were.
    const QByteArray vp = R"({ "serialNumber" : 4711, "systemInStandby" : true, "unitName" : "Display" })";
    touch(app(QStringLiteral("setup_files/vp_k_200_setup")), vp);
    touch(app(QStringLiteral("configuration_files/table.txt")), "1,2");
    ASSERT_EQ(StartupControl::decideStartMode(), StartupControl::VERSION_CHANGE);
    StartupControl::runImport(StartupControl::VERSION_CHANGE);
    EXPECT_EQ(read(app(QStringLiteral("setup_files/vp_k_200_setup"))), vp);
    EXPECT_EQ(read(app(QStringLiteral("configuration_files/table.txt"))), QByteArray("1,2"));
}

TEST_F(StartModes, ImportRemovesTheDeliveredFolder)
{
    // A pending folder holding only its marker is still removed by the import.
    touch(app(QStringLiteral("new_setup_files/exist")));
    StartupControl::runImport(StartupControl::IMPORT_SETUP);
    EXPECT_FALSE(QFileInfo::exists(app(QStringLiteral("new_setup_files"))));
}

TEST_F(StartModes, CopiesNeverFollowLinksOutOfTheFolders)
{
    touch(app(QStringLiteral("setup_files/a.json")), "a");
    // A link inside setup_files that points outside the folders is not copied, and the copy still
    // reports success.
    QFile::link(QStringLiteral("/etc"), app(QStringLiteral("setup_files/escape")));
    ASSERT_TRUE(
        StartupControl::copyRecursively(app(QStringLiteral("setup_files")), app(QStringLiteral("copy"))));
    EXPECT_EQ(read(app(QStringLiteral("copy/a.json"))), QByteArray("a"));
    EXPECT_FALSE(QFileInfo::exists(app(QStringLiteral("copy/escape"))));
}

} // namespace
