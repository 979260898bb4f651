// Plain text files of the update flow: NUL bytes left out, appends synced, whole rewrites
// atomic, nothing outside the root.
#include "filereader.h"
#include "rows.h"
#include "sandboxroot.h"

#include <sys/stat.h>

namespace {
// Path inside the sandbox; each test reaches it through root.path.
const QString File = QStringLiteral("/opt/version_info/update_available");
} // namespace

struct ReadRow
{
    const char* name;
    QByteArray content;
    QString text;
};

class FileReaderRead : public ::testing::TestWithParam<ReadRow>
{
};

// The bytes are written unchanged, then readFile must return the text with every NUL byte left
// out.
TEST_P(FileReaderRead, WholeTextWithoutNulBytes)
{
    SandboxRoot root;
    root.write(File, GetParam().content);
    EXPECT_EQ(FileReader::readFile(root.path(File)), GetParam().text);
}

// 99 'a' bytes, then 3 NUL bytes at offsets 99 to 101, then 150 'b' bytes, 252 bytes in all. The
// NUL bytes straddle the end of the first 100-byte read.
const QByteArray Chunked = QByteArray(99, 'a') + QByteArray(3, '\0') + QByteArray(150, 'b');

INSTANTIATE_TEST_SUITE_P(
    Rows, FileReaderRead,
    ::testing::Values(ReadRow{"plain_line", "PK_R004 1.0.14.6\n", QStringLiteral("PK_R004 1.0.14.6\n")},
                      ReadRow{"empty_file", QByteArray(), QString()},
                      ReadRow{"nul_bytes_skipped", QByteArray("a\0b\0\0c", 6), QStringLiteral("abc")},
                      ReadRow{"only_nul_bytes", QByteArray(5, '\0'), QString()},
                      ReadRow{"nul_across_the_100_byte_reads", Chunked,
                              QString(99, QLatin1Char('a')) + QString(150, QLatin1Char('b'))},
                      ReadRow{"utf8_text",
                              QByteArray("Br\xc3\xbc"
                                         "cke"),
                              QString::fromUtf8("Br\xc3\xbc"
                                                "cke")}),
    rowName<ReadRow>);

// A missing file and a folder at the same path both read as empty text.
TEST(FileReader, MissingFileAndFolderReadEmpty)
{
    SandboxRoot root;
    EXPECT_EQ(FileReader::readFile(root.path(File)), QString());
    root.mkdir(File);
    EXPECT_EQ(FileReader::readFile(root.path(File)), QString());
}

// Refused paths include an absolute path outside the sandbox and one that climbs out of it with
// "..". Neither write creates a file there.
TEST(FileReader, PathOutsideTheRootIsRefused)
{
    SandboxRoot root;
    const QString outside = root.root() + QStringLiteral("/../outside_file");
    EXPECT_EQ(FileReader::readFile(QStringLiteral("/etc/hostname")), QString());
    EXPECT_FALSE(FileReader::fileExists(QStringLiteral("/etc")));
    EXPECT_FALSE(FileReader::writeLineToFile(outside, QStringLiteral("x")));
    EXPECT_FALSE(FileReader::rewriteWholeFile(outside, QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(outside));
}

// The second append keeps the first text, and the created file has mode 0644.
TEST(FileReader, AppendAddsToTheEnd)
{
    SandboxRoot root;
    root.mkdir(QStringLiteral("/opt/version_info"));
    EXPECT_TRUE(FileReader::writeLineToFile(root.path(File), QStringLiteral("first\n")));
    EXPECT_TRUE(FileReader::writeLineToFile(root.path(File), QStringLiteral("second")));
    EXPECT_EQ(root.read(File), QByteArray("first\nsecond"));
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(root.path(File)).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// A longer old text is fully replaced, and no extra file is left next to the target.
TEST(FileReader, RewriteReplacesTheWholeText)
{
    SandboxRoot root;
    root.write(File, "a much longer old text\n");
    EXPECT_TRUE(FileReader::rewriteWholeFile(root.path(File), QStringLiteral("new")));
    EXPECT_EQ(root.read(File), QByteArray("new"));
    EXPECT_EQ(root.allFiles(), QStringList{QStringLiteral("opt/version_info/update_available")});
}

// Neither write creates the missing /opt/version_info folder, so the sandbox stays empty.
TEST(FileReader, WritesIntoMissingFolderFail)
{
    SandboxRoot root;
    EXPECT_FALSE(FileReader::writeLineToFile(root.path(File), QStringLiteral("x")));
    EXPECT_FALSE(FileReader::rewriteWholeFile(root.path(File), QStringLiteral("x")));
    EXPECT_TRUE(root.allFiles().isEmpty());
}

TEST(FileReader, ExistenceWithoutOpening)
{
    SandboxRoot root;
    EXPECT_FALSE(FileReader::fileExists(root.path(File)));
    root.write(File, QByteArray());
    EXPECT_TRUE(FileReader::fileExists(root.path(File)));
    // fileExists is also true for a folder, which readFile reads as empty.
    EXPECT_TRUE(FileReader::fileExists(root.path(QStringLiteral("/opt/version_info"))));
}
