// The service log: line format, the in-memory limit, stick detection, file naming with
// compression of the previous file, writing once a second and the 30 MiB rollover.
#include "compiledateandtime.h"
#include "logger.h"
#include "rows.h"
#include "sandboxroot.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <thread>
#include <vector>

namespace {
// The second entry mounts /dev/sda1 at /media/usb0, the mount point the logger looks for.
const QByteArray Mtab = "/dev/root / ext4 rw 0 0\n/dev/sda1 /media/usb0 vfat rw,relatime 0 0\n";

QByteArray trailer()
{
    // Each write to the stick ends with this: an empty line, then the compile timestamp. It
    // follows the last line's \r\n, so a write ends "\r\n\nVersion: ...\n".
    return "\nVersion: " + CompileDateAndTime::getCompileTimestampAsNumber().toUtf8() + "\n";
}

} // namespace

class LoggerTest : public ::testing::Test
{
protected:
    // The unit name is the prefix of every log file name on the stick.
    void SetUp() override { logger.setUnitName(QStringLiteral("Main Unit")); }

    // Both the mtab entry and the folder are needed; with the entry alone, the file cannot be
    // opened and the lines are lost.
    void insertStick()
    {
        root.write(QStringLiteral("/etc/mtab"), Mtab);
        root.mkdir(QStringLiteral("/media/usb0"));
    }
    void removeStick() { root.write(QStringLiteral("/etc/mtab"), "/dev/root / ext4 rw 0 0\n"); }
    QByteArray logFile(const QString& name) const { return root.read(QStringLiteral("/media/usb0/") + name); }
    QByteArray gzipOf(const QString& name) const
    {
        // The command line recorded when the logger compresses a file on the stick.
        return "/bin/gzip " + root.path(QStringLiteral("/media/usb0/") + name).toUtf8() + "\n";
    }

    SandboxRoot root;
    Logger logger;
};

// ---------------------------------------------------------------------------------------
// Line format

struct LevelRow
{
    const char* name;
    int level;
    const char* text;
};

class LoggerLevelText : public ::testing::TestWithParam<LevelRow>
{
};

TEST_P(LoggerLevelText, IsNineCharacters)
{
    const QString text = Logger::getLogLevelString(GetParam().level);
    EXPECT_EQ(text, QString::fromLatin1(GetParam().text));
    EXPECT_EQ(text.size(), 9);
}

INSTANTIATE_TEST_SUITE_P(Levels, LoggerLevelText,
                         ::testing::Values(LevelRow{"error", LOG_ERROR, "ERROR:   "},
                                           LevelRow{"warning", LOG_WARNING, "WARNING: "},
                                           LevelRow{"info", LOG_INFO, "INFO:    "},
                                           LevelRow{"debug", LOG_DEBUG, "DEBUG:   "},
                                           LevelRow{"negative", -1, "???:     "},
                                           LevelRow{"beyond_debug", 4, "???:     "}),
                         rowName<LevelRow>);

// append removes every \r and \n from the text and adds a comma, the time string and \r\n, but no
// level label. The time is taken when appending, so the first line keeps the default 000000.00,
// and setting an empty time restores that default.
TEST_F(LoggerTest, AppendRemovesLineEndsAndAddsTheTimeNotTheLevel)
{
    logger.append(QStringLiteral("Sensor\r\n restarted\r\n"), LOG_ERROR);
    logger.setTimeString(QStringLiteral("123519.00"));
    logger.append(QStringLiteral("Logger initialized!"), LOG_INFO);
    EXPECT_EQ(logger.bufferedText(), QStringLiteral("Sensor restarted,000000.00\r\n"
                                                    "Logger initialized!,123519.00\r\n"));
    EXPECT_EQ(logger.getTimeString(), QStringLiteral("123519.00"));
    logger.setTimeString(QString());
    EXPECT_EQ(logger.getTimeString(), QStringLiteral("000000.00"));
}

struct NmeaErrorRow
{
    const char* name;
    const char* a;
    const char* b;
    int error;
    const char* lines;
};

class LoggerNmeaError : public ::testing::TestWithParam<NmeaErrorRow>
{
};

// appendNmeaError adds nothing for NO_ERROR. Otherwise it adds two lines, each starting with "- "
// and the ERROR label and ending with a blank, the time and \r\n: first the message, a colon and
// the raw text, then the reason. Line feeds in both texts and the raw line end are removed, and an
// unknown error value gives "Unknown reason!".
TEST_P(LoggerNmeaError, AddsTwoLinesOrNothing)
{
    SandboxRoot root;
    Logger logger;
    logger.appendNmeaError(QString::fromLatin1(GetParam().a), QString::fromLatin1(GetParam().b),
                           static_cast<NmeaMessageErrorType>(GetParam().error));
    EXPECT_EQ(logger.bufferedText(), QString::fromLatin1(GetParam().lines));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, LoggerNmeaError,
    ::testing::Values(NmeaErrorRow{"no_error_adds_nothing", "Invalid message from sensor",
                                   "$VDVBW,1.0*00\r\n", NO_ERROR, ""},
                      NmeaErrorRow{"wrong_checksum_raw_line_end_dropped", "Invalid message from sensor",
                                   "$VDVBW,1.0,0.1,A*00\r\n", CHECKSUM_ERROR,
                                   "- ERROR:   Invalid message from sensor: $VDVBW,1.0,0.1,A*00 000000.00\r\n"
                                   "- ERROR:   Wrong checksum! 000000.00\r\n"},
                      NmeaErrorRow{"line_feeds_inside_both_texts", "Invalid\nmessage", "$PTRV\nDAT",
                                   START_CHARACTER_ERROR,
                                   "- ERROR:   Invalidmessage: $PTRVDAT 000000.00\r\n"
                                   "- ERROR:   Start character is invalid! 000000.00\r\n"},
                      NmeaErrorRow{"too_long", "Invalid message from sensor", "$PTRVDAT", ERR_MAX_LENGTH,
                                   "- ERROR:   Invalid message from sensor: $PTRVDAT 000000.00\r\n"
                                   "- ERROR:   NMEA message is too long! 000000.00\r\n"},
                      NmeaErrorRow{"unknown_error_value", "x", "y", 42,
                                   "- ERROR:   x: y 000000.00\r\n- ERROR:   Unknown reason! 000000.00\r\n"}),
    rowName<NmeaErrorRow>);

TEST_F(LoggerTest, EveryLineIsMirroredToTheDeveloperTrace)
{
    // Static because the handler must be a lambda without captures to convert to the function
    // pointer that qInstallMessageHandler takes.
    static QStringList seen;
    seen.clear();
    // Enables debug output for the platform.logger category for this test only; the rule and the
    // previous handler are both restored before checking.
    QLoggingCategory::setFilterRules(QStringLiteral("platform.logger.debug=true"));
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type == QtDebugMsg && QLatin1String(context.category) == QLatin1String("platform.logger"))
                seen << message;
        });
    logger.append(QStringLiteral("Speed limit alarm on"), LOG_WARNING);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    // Each appended line reaches the trace as level label plus text, without the time.
    EXPECT_EQ(seen, QStringList{QStringLiteral("WARNING: Speed limit alarm on")});
}

// ---------------------------------------------------------------------------------------
// Buffer limit

TEST_F(LoggerTest, TheLine1001SinceTheLastWriteEmptiesTheBufferFirst)
{
    // A thousand lines since the last write are all kept; the 1001st empties the buffer before it
    // is added, so only it remains.
    for (int i = 1; i <= 1000; ++i)
        logger.append(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(logger.bufferedText().count(QStringLiteral("\r\n")), 1000);
    EXPECT_TRUE(logger.bufferedText().startsWith(QStringLiteral("line 1,000000.00\r\n")));

    logger.append(QStringLiteral("line 1001"));
    EXPECT_EQ(logger.bufferedText(), QStringLiteral("line 1001,000000.00\r\n"));
}

// bufferCheck clears the buffer only once it holds 1000 lines; at 999 it leaves them.
TEST_F(LoggerTest, BufferCheckEmptiesOnlyAFullBuffer)
{
    for (int i = 0; i < 999; ++i)
        logger.append(QStringLiteral("x"));
    logger.bufferCheck();
    EXPECT_EQ(logger.bufferedText().count(QStringLiteral("\r\n")), 999);
    logger.append(QStringLiteral("x"));
    logger.bufferCheck();
    EXPECT_TRUE(logger.bufferedText().isEmpty());
}

// Four threads append 200 lines each; all 800 must arrive, each a complete line with its time,
// none cut into or merged with another.
TEST_F(LoggerTest, LinesFromSeveralThreadsAreAllKeptWhole)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 200; ++i)
                logger.append(QStringLiteral("thread %1 line %2").arg(t).arg(i));
        });
    for (std::thread& t : threads)
        t.join();
    const QStringList lines = logger.bufferedText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 800);
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith(QStringLiteral("thread ")) && line.endsWith(QStringLiteral(",000000.00")))
            << line.toStdString();
}

// ---------------------------------------------------------------------------------------
// Stick detection

struct MtabRow
{
    const char* name;
    const char* mtab; // nullptr: no mtab at all
    bool present;
};

class LoggerMtab : public ::testing::TestWithParam<MtabRow>
{
};

// checkIfUSB_Present scans /etc/mtab line by line and reports the stick when a line's second
// field, after any indentation, is exactly /media/usb0. A missing or empty mtab, a different mount
// point or a folder below it all give false.
TEST_P(LoggerMtab, FindsTheStickByItsMountPoint)
{
    SandboxRoot root;
    if (GetParam().mtab)
        root.write(QStringLiteral("/etc/mtab"), GetParam().mtab);
    Logger logger;
    EXPECT_EQ(logger.checkIfUSB_Present(), GetParam().present);
}

// An empty line ends the scan, so an entry after it is never seen; a last line without a line end
// is still read.
INSTANTIATE_TEST_SUITE_P(
    Mounts, LoggerMtab,
    ::testing::Values(
        MtabRow{"stick_mounted", "/dev/root / ext4 rw 0 0\n/dev/sda1 /media/usb0 vfat rw 0 0\n", true},
        MtabRow{"indented_line", "   /dev/sda1 /media/usb0 vfat rw 0 0\n", true},
        MtabRow{"last_line_without_line_end", "/dev/root / ext4 rw 0 0\n/dev/sda1 /media/usb0 vfat rw 0 0",
                true},
        MtabRow{"other_stick", "/dev/sdb1 /media/usb1 vfat rw 0 0\n", false},
        MtabRow{"folder_below_the_mount_point", "/dev/sda1 /media/usb0/data vfat rw 0 0\n", false},
        MtabRow{"device_field_is_not_the_mount_point", "/media/usb0 /mnt vfat rw 0 0\n", false},
        MtabRow{"reading_stops_at_a_short_line",
                "/dev/root / ext4 rw 0 0\n\n/dev/sda1 /media/usb0 vfat rw 0 0\n", false},
        MtabRow{"empty_mtab", "", false}, MtabRow{"no_mtab", nullptr, false}),
    rowName<MtabRow>);

// ---------------------------------------------------------------------------------------
// File naming

struct NameRow
{
    const char* name;
    std::vector<const char*> files;
    const char* expected;
    const char* compressed; // the file gzip is started on, or nullptr
};

class LoggerFileName : public ::testing::TestWithParam<NameRow>
{
};

// getLogName looks on the stick for files named as the unit name plus eight digits plus .txt or
// .txt.gz, and picks the number one above the highest. If that highest file is still plain .txt, a
// gzip of it is recorded.
TEST_P(LoggerFileName, NextNumberAndCompressionOfThePrevious)
{
    SandboxRoot root;
    root.mkdir(QStringLiteral("/media/usb0"));
    for (const char* file : GetParam().files)
        root.write(QStringLiteral("/media/usb0/") + QString::fromLatin1(file), "old lines\n");
    Logger logger;
    logger.setUnitName(QStringLiteral("Main Unit"));

    EXPECT_EQ(logger.getLogName(), QString::fromLatin1(GetParam().expected));
    const QByteArray expectedCommands =
        GetParam().compressed
            ? "/bin/gzip " +
                  root.path(QStringLiteral("/media/usb0/") + QString::fromLatin1(GetParam().compressed))
                      .toUtf8() +
                  "\n"
            : QByteArray();
    EXPECT_EQ(root.commands(), expectedCommands);
}

// Numbers compare as numbers, so 10 beats 9 and gives 11. Names of other units, names with a
// prefix, names with seven digits and names ending .log are ignored: there 2 is the highest valid
// number, giving 3, and since it is already compressed no gzip follows.
INSTANTIATE_TEST_SUITE_P(
    Names, LoggerFileName,
    ::testing::Values(NameRow{"no_files_gives_number_one", {}, "Main Unit00000001.txt", nullptr},
                      NameRow{"plain_seven_gives_eight_and_compresses_seven",
                              {"Main Unit00000006.txt.gz", "Main Unit00000007.txt"},
                              "Main Unit00000008.txt",
                              "Main Unit00000007.txt"},
                      NameRow{"compressed_seven_gives_eight_without_gzip",
                              {"Main Unit00000006.txt.gz", "Main Unit00000007.txt.gz"},
                              "Main Unit00000008.txt",
                              nullptr},
                      NameRow{"other_units_and_malformed_names_ignored",
                              {"Bridge00000009.txt", "xMain Unit00000005.txt", "Main Unit0000005.txt",
                               "Main Unit00000002.txt.gz", "Main Unit00000004.log"},
                              "Main Unit00000003.txt",
                              nullptr},
                      NameRow{"ten_is_greater_than_nine",
                              {"Main Unit00000009.txt.gz", "Main Unit00000010.txt"},
                              "Main Unit00000011.txt",
                              "Main Unit00000010.txt"}),
    rowName<NameRow>);

// The name is matched literally: read as a pattern, "Unit (A)+" would also match "Unit AA", and
// that file's number 9 would give 10 instead of 5.
TEST_F(LoggerTest, AUnitNameWithPatternCharactersIsTakenLiterally)
{
    root.mkdir(QStringLiteral("/media/usb0"));
    root.write(QStringLiteral("/media/usb0/Unit (A)+00000004.txt.gz"), "old");
    root.write(QStringLiteral("/media/usb0/Unit AA00000009.txt"), "other unit");
    logger.setUnitName(QStringLiteral("Unit (A)+"));
    EXPECT_EQ(logger.getLogName(), QStringLiteral("Unit (A)+00000005.txt"));
    EXPECT_TRUE(root.commands().isEmpty());
}

struct HostileNameRow
{
    const char* name;
    QString unitName;
};

class LoggerHostileUnitName : public ::testing::TestWithParam<HostileNameRow>
{
};

// Each row's unit name is refused, and the log is written as Main Unit00000001.txt inside
// /media/usb0; the sandbox holds only that file and mtab, and nothing matching *evil* appears
// beside the root.
TEST_P(LoggerHostileUnitName, LogsAsMainUnitInsideTheStickFolder)
{
    SandboxRoot root;
    root.write(QStringLiteral("/etc/mtab"), Mtab);
    root.mkdir(QStringLiteral("/media/usb0"));
    Logger logger;
    logger.setUnitName(GetParam().unitName);
    logger.append(QStringLiteral("hello"));
    logger.dump();

    EXPECT_EQ(root.allFiles(),
              (QStringList{QStringLiteral("etc/mtab"), QStringLiteral("media/usb0/Main Unit00000001.txt")}));
    // Relative to /media/usb0, "../../../evil" would resolve to the root's parent, so that folder
    // is searched as well.
    EXPECT_EQ(QDir(root.root() + QStringLiteral("/..")).entryList({QStringLiteral("*evil*")}), QStringList());
}

// Refused names include path separators of either kind, "..", an empty or blank name, control
// characters, a leading dot, a colon and a 200-character name.
INSTANTIATE_TEST_SUITE_P(
    Names, LoggerHostileUnitName,
    ::testing::Values(HostileNameRow{"climbs_out_of_the_root", QStringLiteral("../../../evil")},
                      HostileNameRow{"climbs_to_etc", QStringLiteral("../../etc/evil")},
                      HostileNameRow{"dot_dot_alone", QStringLiteral("..")},
                      HostileNameRow{"sub_folder", QStringLiteral("Port/evil")},
                      HostileNameRow{"backslashes", QStringLiteral("..\\..\\evil")},
                      HostileNameRow{"empty", QString()},
                      HostileNameRow{"blanks_only", QStringLiteral("   ")},
                      HostileNameRow{"line_feed", QStringLiteral("Main\nevil")},
                      HostileNameRow{"tab", QStringLiteral("Main\tevil")},
                      HostileNameRow{"hidden_file", QStringLiteral(".evil")},
                      HostileNameRow{"not_allowed_on_the_stick", QStringLiteral("evil:1")},
                      HostileNameRow{"too_long", QString(200, QLatin1Char('e'))}),
    rowName<HostileNameRow>);

// ---------------------------------------------------------------------------------------
// Writing once a second

TEST_F(LoggerTest, AnInsertedStickIsAnnouncedOnceAndTakesTheLines)
{
    // The first dump after the stick appears emits sigDevicePresent once, opens file 1 and writes
    // the buffered lines plus the trailer, emptying the buffer. A dump with nothing buffered
    // writes nothing, and later lines are appended to the same file, each write with its own
    // trailer.
    insertStick();
    QSignalSpy present(&logger, &Logger::sigDevicePresent);
    logger.setTimeString(QStringLiteral("101500.00"));
    logger.append(QStringLiteral("Logger initialized!"));
    logger.append(QStringLiteral("second"));

    logger.dump();
    EXPECT_EQ(present.count(), 1);
    EXPECT_EQ(logger.currentLogName(), QStringLiteral("Main Unit00000001.txt"));
    const QByteArray first = "Logger initialized!,101500.00\r\nsecond,101500.00\r\n" + trailer();
    EXPECT_EQ(logFile(QStringLiteral("Main Unit00000001.txt")), first);
    EXPECT_TRUE(logger.bufferedText().isEmpty());

    logger.dump();
    EXPECT_EQ(present.count(), 1);
    EXPECT_EQ(logFile(QStringLiteral("Main Unit00000001.txt")), first);

    logger.append(QStringLiteral("third"));
    logger.dump();
    EXPECT_EQ(logFile(QStringLiteral("Main Unit00000001.txt")), first + "third,101500.00\r\n" + trailer());
    // No earlier log existed, so nothing was compressed.
    EXPECT_TRUE(root.commands().isEmpty());
}

// While the stick is gone, dumps keep the lines in memory. When it returns, the signal fires
// again, the next number is used, the kept lines go into that file and the previous file is
// compressed.
TEST_F(LoggerTest, ReinsertedStickStartsTheNextFileAndCompressesTheLast)
{
    insertStick();
    QSignalSpy present(&logger, &Logger::sigDevicePresent);
    logger.append(QStringLiteral("one"));
    logger.dump();

    removeStick();
    logger.append(QStringLiteral("while away"));
    logger.dump();
    EXPECT_EQ(logger.bufferedText(), QStringLiteral("while away,000000.00\r\n"));

    insertStick();
    logger.dump();
    EXPECT_EQ(present.count(), 2);
    EXPECT_EQ(logFile(QStringLiteral("Main Unit00000002.txt")), "while away,000000.00\r\n" + trailer());
    EXPECT_EQ(root.commands(), gzipOf(QStringLiteral("Main Unit00000001.txt")));
}

TEST_F(LoggerTest, WithoutAStickLinesStayInMemory)
{
    QSignalSpy present(&logger, &Logger::sigDevicePresent);
    logger.append(QStringLiteral("kept"));
    logger.dump();
    // Without an mtab entry, the dump neither signals nor writes anything, not even the command
    // log.
    EXPECT_EQ(present.count(), 0);
    EXPECT_EQ(logger.bufferedText(), QStringLiteral("kept,000000.00\r\n"));
    EXPECT_EQ(root.allFiles(), QStringList());
}

// When the log file cannot be opened, the buffered lines are dropped rather than kept for a later
// dump.
TEST_F(LoggerTest, AFileThatCannotBeOpenedLosesTheLines)
{
    root.write(QStringLiteral("/etc/mtab"), Mtab); // mounted, but the folder is not there
    logger.append(QStringLiteral("lost"));
    logger.dump();
    EXPECT_TRUE(logger.bufferedText().isEmpty());
    EXPECT_EQ(root.allFiles(), QStringList{QStringLiteral("etc/mtab")});
}

struct RolloverRow
{
    const char* name;
    qint64 size;
    bool rolls;
};

class LoggerRollover : public LoggerTest, public ::testing::WithParamInterface<RolloverRow>
{
};

// The file's size before a write decides. At 30 MiB (31457280 = 30 × 1048576 bytes) or more, the
// write still goes into the file, then a gzip of it is recorded and the next file number becomes
// current. One byte less, the write pushes the file past the limit, so the following write is its
// last.
TEST_P(LoggerRollover, AFullFileTakesOneMoreWriteThenTheNextFileStarts)
{
    insertStick();
    logger.dump();
    const QString firstName = QStringLiteral("Main Unit00000001.txt");
    {
        // Sparse: the size is what counts, not the blocks.
        QFile big(root.path(QStringLiteral("/media/usb0/") + firstName));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(GetParam().size));
    }

    logger.append(QStringLiteral("before"));
    logger.dump();
    const QByteArray lastWrite = "before,000000.00\r\n" + trailer();
    QFile first(root.path(QStringLiteral("/media/usb0/") + firstName));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // The new lines are appended after the zero bytes the resize created.
    EXPECT_EQ(first.size(), GetParam().size + lastWrite.size());
    ASSERT_TRUE(first.seek(GetParam().size));
    EXPECT_EQ(first.readAll(), lastWrite);

    EXPECT_EQ(root.commands(), GetParam().rolls ? gzipOf(firstName) : QByteArray());
    EXPECT_EQ(logger.currentLogName(),
              GetParam().rolls ? QStringLiteral("Main Unit00000002.txt") : firstName);

    logger.append(QStringLiteral("after"));
    logger.dump();
    const QByteArray afterWrite = "after,000000.00\r\n" + trailer();
    if (GetParam().rolls) {
        EXPECT_EQ(logFile(QStringLiteral("Main Unit00000002.txt")), afterWrite);
        // The gzip is only recorded, never run, so the first file is still there at its old size.
        EXPECT_EQ(QFileInfo(first).size(), GetParam().size + lastWrite.size());
    } else {
        // The first write pushed the file over the limit: this one is its last.
        EXPECT_EQ(QFileInfo(first).size(), GetParam().size + lastWrite.size() + afterWrite.size());
        EXPECT_EQ(root.commands(), gzipOf(firstName));
        EXPECT_EQ(logger.currentLogName(), QStringLiteral("Main Unit00000002.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LoggerRollover,
                         ::testing::Values(RolloverRow{"exactly_30_MiB_rolls", 31457280, true},
                                           RolloverRow{"one_byte_below_30_MiB_stays", 31457279, false}),
                         rowName<RolloverRow>);
