// File and folder copies that land whole or not at all, and the replacement of the
// calibration tables at start-up (including a replacement cut by a power loss).
#include "folderfilemanipulationhelper.h"
#include "setupfilesparser.h"
#include "usbfixture.h"

#include <QFile>

namespace {

class FolderCopy : public UsbFixture
{
};

// The same 4096-byte source fails with the fourth argument 1000 and copies once it is left out, so
// the first failure comes from that argument and not from the file. Either way the old target must
// stay readable in full.
TEST_F(FolderCopy, AFailedFileCopyLeavesTheOldFileWholeAndNoTemporary)
{
    root.write(QStringLiteral("/opt/target"), "old contents");
    root.write(QStringLiteral("/media/usb0/big"), QByteArray(4096, 'n'));
    QString why;
    EXPECT_FALSE(FolderFileManipulationHelper::copyFileAtomically(stick(QStringLiteral("big")),
                                                                  app(QStringLiteral("target")), &why, 1000));
    // A source that does not exist must also fail. The reason checked next is the one left after
    // this second call.
    EXPECT_FALSE(FolderFileManipulationHelper::copyFileAtomically(stick(QStringLiteral("gone")),
                                                                  app(QStringLiteral("target")), &why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("cannot read"))) << why.toStdString();
    EXPECT_EQ(root.read(QStringLiteral("/opt/target")), QByteArray("old contents"));
    // Neither failure may leave the temporary sibling named after the target (a leading dot and a
    // .tmp suffix) in the target's folder.
    EXPECT_FALSE(root.exists(QStringLiteral("/opt/.target.tmp")));
    ASSERT_TRUE(FolderFileManipulationHelper::copyFileAtomically(stick(QStringLiteral("big")),
                                                                 app(QStringLiteral("target"))));
    EXPECT_EQ(root.read(QStringLiteral("/opt/target")), QByteArray(4096, 'n'));
}

// With overwrite false, a file already at the destination keeps its old contents. A missing file
// is still copied, and its subfolder is created for it.
TEST_F(FolderCopy, CopyWithoutOverwriteKeepsExistingFiles)
{
    root.write(QStringLiteral("/media/usb0/src/a"), "new a");
    root.write(QStringLiteral("/media/usb0/src/sub/b"), "new b");
    root.write(QStringLiteral("/opt/dst/a"), "old a");
    ASSERT_TRUE(FolderFileManipulationHelper::copyDirRecursively(stick(QStringLiteral("src")),
                                                                 app(QStringLiteral("dst")), false));
    EXPECT_EQ(root.read(QStringLiteral("/opt/dst/a")), QByteArray("old a"));
    EXPECT_EQ(root.read(QStringLiteral("/opt/dst/sub/b")), QByteArray("new b"));
    // The check afterwards only needs dst to list no entries, so it holds whether the call keeps
    // the emptied dst folder or removes it.
    ASSERT_TRUE(FolderFileManipulationHelper::removeDirRecursively(app(QStringLiteral("dst")), false));
    EXPECT_TRUE(QDir(app(QStringLiteral("dst"))).isEmpty());
}

// The fixture starts with oldTable in the live tables folder. The folders are passed to
// applyNewConfigs as live, incoming and backup, in that order.
class ConfigImport : public UsbFixture
{
protected:
    SetupFilesParser::ConfigImport apply()
    {
        return SetupFilesParser::applyNewConfigs(app(QStringLiteral("configuration_files")),
                                                 app(QStringLiteral("new_configuration_files")),
                                                 app(QStringLiteral("backup_configuration_files_usb")));
    }
    // The table is written before the empty exist marker. The marker alone tells apply that a
    // delivery is complete; without it the table is ignored.
    void deliver(const QByteArray& table)
    {
        root.write(QStringLiteral("/opt/new_configuration_files/speed_table_1"), table);
        root.write(QStringLiteral("/opt/new_configuration_files/exist"), "");
    }
    QByteArray live() const { return root.read(QStringLiteral("/opt/configuration_files/speed_table_1")); }
    QByteArray backup() const
    {
        return root.read(QStringLiteral("/opt/backup_configuration_files_usb/speed_table_1"));
    }
    // This is the live speed table before any import. The tests expect it either to stay live or
    // to be the one moved to the backup.
    const QByteArray oldTable = "0,0\n5,5.1\n10,10.3\n";
};

TEST_F(ConfigImport, NewTablesReplaceTheOldOnesOnceAndTheOldOnesAreKept)
{
    deliver("new table");
    EXPECT_EQ(apply(), SetupFilesParser::CONFIG_IMPORTED);
    EXPECT_EQ(live(), QByteArray("new table"));
    EXPECT_EQ(backup(), oldTable);
    // The exist marker is not carried into the live folder, and the incoming folder is removed
    // once it has been used.
    EXPECT_FALSE(root.exists(QStringLiteral("/opt/configuration_files/exist")));
    EXPECT_FALSE(root.exists(QStringLiteral("/opt/new_configuration_files")));
    // The next starts import nothing and the backup still holds the tables from before.
    EXPECT_EQ(apply(), SetupFilesParser::NO_CONFIG_IMPORT);
    // Because the incoming folder is gone, later starts return NO_CONFIG_IMPORT. The backup is not
    // overwritten with the live "new table".
    EXPECT_EQ(apply(), SetupFilesParser::NO_CONFIG_IMPORT);
    EXPECT_EQ(live(), QByteArray("new table"));
    EXPECT_EQ(backup(), oldTable);
}

// A table without the exist marker counts as a partial delivery and leaves the live table alone.
TEST_F(ConfigImport, WithoutTheMarkerNothingIsImported)
{
    root.write(QStringLiteral("/opt/new_configuration_files/speed_table_1"), "half");
    EXPECT_EQ(apply(), SetupFilesParser::NO_CONFIG_IMPORT);
    EXPECT_EQ(live(), oldTable);
}

TEST_F(ConfigImport, AFailedCopyKeepsTheOldTablesAndTriesAgainNextStart)
{
    deliver("new table");
    // Nested deeper than any table folder: the copy is refused half way.
    QString deep = QStringLiteral("/opt/new_configuration_files");
    // The loop appends MaxDepth + 2 levels of "/d". For example, a MaxDepth of 4 gives i = 0 to 5,
    // which is six levels.
    for (int i = 0; i <= FolderFileManipulationHelper::MaxDepth + 1; ++i)
        deep += QStringLiteral("/d");
    root.write(deep + QStringLiteral("/table"), "x");
    EXPECT_EQ(apply(), SetupFilesParser::CONFIG_IMPORT_FAILED);
    EXPECT_EQ(live(), oldTable);
    // The marker stays in place so the next start retries. The .configuration_files.incoming
    // staging folder must not survive the failure.
    EXPECT_TRUE(root.exists(QStringLiteral("/opt/new_configuration_files/exist")));
    EXPECT_FALSE(root.exists(QStringLiteral("/opt/.configuration_files.incoming")));
    EXPECT_TRUE(logText().contains(
        QStringLiteral("Configuration import failed, tables kept: folders nested too deep")));
}

// The live tables sit under .configuration_files.previous, and a partial staging copy holds "new
// t". apply must bring the old tables back as the backup and copy the delivery again from
// new_configuration_files, not from the partial copy.
TEST_F(ConfigImport, APowerLossBetweenTheRenamesIsUndoneAndTheImportRunsAgain)
{
    deliver("new table");
    // Cut after the old tables were set aside, before the new ones took their place.
    ASSERT_TRUE(QDir().rename(app(QStringLiteral("configuration_files")),
                              app(QStringLiteral(".configuration_files.previous"))));
    root.write(QStringLiteral("/opt/.configuration_files.incoming/speed_table_1"), "new t");
    EXPECT_EQ(apply(), SetupFilesParser::CONFIG_IMPORTED);
    EXPECT_EQ(live(), QByteArray("new table"));
    EXPECT_EQ(backup(), oldTable);
    EXPECT_FALSE(root.exists(QStringLiteral("/opt/.configuration_files.previous")));
    EXPECT_FALSE(root.exists(QStringLiteral("/opt/.configuration_files.incoming")));
}

// The new table is already live and the old ones sit in .previous. apply reports NO_CONFIG_IMPORT
// but still moves the old table to the backup and removes the incoming folder.
TEST_F(ConfigImport, APowerLossAfterTheSwapFinishesTheImportWithoutRepeatingIt)
{
    deliver("new table");
    ASSERT_TRUE(QDir().rename(app(QStringLiteral("configuration_files")),
                              app(QStringLiteral(".configuration_files.previous"))));
    root.write(QStringLiteral("/opt/configuration_files/speed_table_1"), "new table");
    EXPECT_EQ(apply(), SetupFilesParser::NO_CONFIG_IMPORT);
    EXPECT_EQ(live(), QByteArray("new table"));
    EXPECT_EQ(backup(), oldTable);
    EXPECT_FALSE(root.exists(QStringLiteral("/opt/new_configuration_files")));
}

} // namespace
