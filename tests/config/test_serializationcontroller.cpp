// Setup records and lists to files and back: round trips, the fall-back on bad files,
// the main-unit-only flag, the path checks and the atomic replacement.
#include "atomicfile.h"
#include "floatwrapper.h"
#include "intwrapper.h"
#include "logger.h"
#include "rows.h"
#include "sandboxroot.h"
#include "serializationcontroller.h"
#include "setupfilepath.h"
#include "systemconfiguration.h"
#include "testrecords.h"

#include <QFileInfo>
#include <cfloat>
#include <sys/stat.h>

namespace {
// Writes setup records and lists of records to JSON files through SerializationController and
// reads them back. The checks cover the exact text, how each value is matched to its property,
// which files count as unusable, the main-unit-only flag, the path rules and the atomic
// replacement. Each test gets a fresh sandbox root, and the directory passed to the controller
// lands below /opt in it, so SetupDir plus Name ends up as SetupFile. The fixture's write and read
// wrap Serialize and Deserialize with that directory and name, and reset the system configuration
// before and after, so a set system type never carries over.
const QString SetupDir = QStringLiteral("/setup_files/");
const QString SetupFile = QStringLiteral("/opt/setup_files/record");
const QString Name = QStringLiteral("record");

class Storage : public ::testing::Test
{
protected:
    void SetUp() override { SystemConfiguration::reset(); }
    void TearDown() override { SystemConfiguration::reset(); }

    // mainUnitOnly defaults to false, so write and read use the file on both the main and the
    // display unit types tried below.
    bool write(const QObject& record, bool mainUnitOnly = false)
    {
        return SerializationController::Serialize(record, Name, SetupDir, mainUnitOnly);
    }
    template <typename T> bool read(T& target, bool mainUnitOnly = false)
    {
        return SerializationController::Deserialize(target, Name, SetupDir, mainUnitOnly);
    }
    QByteArray fileText() const { return root.read(SetupFile); }

    SandboxRoot root;
};

// Gives each element an objectName and a c value that no file holds. After a read, a kept value
// shows an element updated in place, and a constructor value shows a fresh one.
QList<TestRecord> threeNamed()
{
    QList<TestRecord> list(3);
    for (qsizetype i = 0; i < list.size(); ++i) {
        list[i].setObjectName(QStringLiteral("kept-%1").arg(i));
        list[i].setC(QStringLiteral("old-%1").arg(i));
    }
    return list;
}

// Three objects without "c": what an element holds for "c" afterwards shows where it came from.
const QByteArray ThreeObjects =
    R"([ { "a" : 10, "b" : true, "d" : 1 }, { "a" : 11 }, { "a" : 12, "d" : 0.5 } ])";
} // namespace

// ---------------------------------------------------------------------------------------
// Round trips and layout

TEST_F(Storage, RecordRoundTripAndExactText)
{
    // The file is compared as exact text: one space around each colon, a comma and a space between
    // pairs, and objectName left out.
    const TestRecord written(1, true, QStringLiteral("x"), 0.1f);
    ASSERT_TRUE(write(written));
    EXPECT_EQ(fileText(), QByteArray(R"({ "a" : 1, "b" : true, "c" : "x", "d" : 0.1 })"));
    EXPECT_FALSE(fileText().contains("objectName"));

    TestRecord back;
    ASSERT_TRUE(read(back));
    EXPECT_TRUE(back.sameValues(written));
}

TEST_F(Storage, ListRoundTripAndExactText)
{
    QList<TestRecord> written;
    written.append(TestRecord(1, true, QStringLiteral("one"), 22.0f));
    written.append(TestRecord(2, false, QStringLiteral("two"), 0.1f));
    written.append(TestRecord(3, true, QString(), -0.5f));
    ASSERT_TRUE(SerializationController::Serialize(written, Name, SetupDir, false));
    // A list is an array of the same objects, and a whole float such as 22.0f is written without a
    // decimal point.
    EXPECT_EQ(fileText(), QByteArray(R"([ { "a" : 1, "b" : true, "c" : "one", "d" : 22 }, )"
                                     R"({ "a" : 2, "b" : false, "c" : "two", "d" : 0.1 }, )"
                                     R"({ "a" : 3, "b" : true, "c" : "", "d" : -0.5 } ])"));

    QList<TestRecord> back;
    ASSERT_TRUE(read(back));
    ASSERT_EQ(back.size(), 3);
    for (qsizetype i = 0; i < 3; ++i)
        EXPECT_TRUE(back[i].sameValues(written[i])) << i;
}

TEST_F(Storage, EmptyListIsWrittenAndReadAsEmpty)
{
    ASSERT_TRUE(SerializationController::Serialize(QList<TestRecord>(), Name, SetupDir, false));
    EXPECT_EQ(fileText(), QByteArray("[  ]"));
    // Reading an empty array into a list of two leaves the list empty, because the sizes differ
    // and the list is rebuilt from the file.
    QList<TestRecord> back(2);
    ASSERT_TRUE(read(back));
    EXPECT_TRUE(back.isEmpty());
}

TEST_F(Storage, EveryRecordTypeRoundTrips)
{
    TypesRecord written;
    // Covers the extremes: the largest 32-bit unsigned value, the smallest 32-bit int, and a
    // double that needs its full precision.
    written.setSerialNumber(4294967295u);
    written.setCount(0);
    written.setPrecise(1.0 / 3.0);
    written.setZone(-2147483647 - 1);
    written.setUpdateModeOn(false);
    ASSERT_TRUE(write(written));
    EXPECT_FALSE(fileText().contains("updateModeOn"));

    TypesRecord back;
    ASSERT_TRUE(read(back));
    EXPECT_EQ(back.getSerialNumber(), 4294967295u);
    EXPECT_EQ(back.getCount(), 0u);
    EXPECT_EQ(back.getPrecise(), 1.0 / 3.0);
    EXPECT_EQ(back.getZone(), -2147483647 - 1);
    EXPECT_TRUE(back.getUpdateModeOn()); // not stored: keeps its constructor value
}

TEST_F(Storage, WrappersRoundTrip)
{
    ASSERT_TRUE(write(FloatWrapper(FLT_MAX)));
    FloatWrapper marker;
    ASSERT_TRUE(read(marker));
    EXPECT_EQ(marker.getValue(), FLT_MAX); // the no-value marker survives the file
    ASSERT_TRUE(write(IntWrapper(-42)));
    IntWrapper number;
    ASSERT_TRUE(read(number));
    EXPECT_EQ(number.getValue(), -42);
}

TEST_F(Storage, NotANumberIsWrittenAsNullAndLeavesTheFieldOnRead)
{
    // NaN has no JSON number, so it is written as null. On read the null is skipped, and d keeps
    // -7.5, the value a default-built TestRecord holds.
    ASSERT_TRUE(write(TestRecord(5, true, QStringLiteral("n"), std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(fileText(), QByteArray(R"({ "a" : 5, "b" : true, "c" : "n", "d" : null })"));
    TestRecord back;
    ASSERT_TRUE(read(back));
    EXPECT_EQ(back.getA(), 5);
    EXPECT_EQ(back.getD(), -7.5f);
}

TEST_F(Storage, RecordWithoutJsonFormWritesNothing)
{
    EXPECT_FALSE(write(PointRecord()));
    EXPECT_TRUE(root.allFiles().isEmpty());
}

// ---------------------------------------------------------------------------------------
// Lists: replaced or updated in place

TEST_F(Storage, ListOfThreeIntoTwoIsReplacedByThreeFreshElements)
{
    // The file has three objects and the list two, so the list is rebuilt. Every element is fresh,
    // keys absent from the file keep their constructor values, and list[1] keeps the default d.
    root.write(SetupFile, ThreeObjects);
    QList<TestRecord> list = threeNamed();
    list.removeLast();
    ASSERT_TRUE(read(list));
    ASSERT_EQ(list.size(), 3);
    const TestRecord fresh;
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i].getA(), 10 + i);
        EXPECT_TRUE(list[i].objectName().isEmpty()) << i;
        EXPECT_EQ(list[i].getC(), fresh.getC()) << i; // not in the file: the constructor's value
    }
    EXPECT_EQ(list[1].getD(), fresh.getD());
    EXPECT_EQ(list[2].getD(), 0.5f);
}

TEST_F(Storage, ListOfThreeIntoThreeIsUpdatedInPlace)
{
    root.write(SetupFile, ThreeObjects);
    // With equal sizes each element is updated where it stands, so objectName and c survive and
    // only the keys in the file change.
    QList<TestRecord> list = threeNamed();
    ASSERT_TRUE(read(list));
    ASSERT_EQ(list.size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i].getA(), 10 + i);
        EXPECT_EQ(list[i].objectName(), QStringLiteral("kept-%1").arg(i));
        EXPECT_EQ(list[i].getC(), QStringLiteral("old-%1").arg(i)); // not in the file: kept
    }
    EXPECT_TRUE(list[0].getB());
}

TEST_F(Storage, EmptyListTakesEveryObject)
{
    root.write(SetupFile, ThreeObjects);
    // An empty list takes one fresh element for each object in the file.
    QList<TestRecord> list;
    ASSERT_TRUE(read(list));
    EXPECT_EQ(list.size(), 3);
}

// ---------------------------------------------------------------------------------------
// Files that cannot be used: false, the record or list untouched

struct BadFileRow
{
    // Each row is a file that must make the read return false and leave the target exactly as it
    // was.
    const char* name;
    QByteArray content;
};

class StorageBadRecordFile : public Storage, public ::testing::WithParamInterface<BadFileRow>
{
};

TEST_P(StorageBadRecordFile, ReadFailsAndRecordKeepsItsValues)
{
    root.write(SetupFile, GetParam().content);
    TestRecord record(3, true, QStringLiteral("mine"), 4.5f);
    EXPECT_FALSE(read(record));
    EXPECT_TRUE(record.sameValues(TestRecord(3, true, QStringLiteral("mine"), 4.5f)));
}

// The rows cover empty and truncated text, stray bytes before or after a single object, a
// top-level value of the wrong kind, invalid UTF-8 inside a string, and a file over MaxFileBytes.
INSTANTIATE_TEST_SUITE_P(
    Files, StorageBadRecordFile,
    ::testing::Values(
        BadFileRow{"empty", QByteArray()}, BadFileRow{"whitespace_only", QByteArray(" \n\t\r\n  ")},
        BadFileRow{"truncated", QByteArray(R"({ "a" : 1, "b" : tr)")},
        BadFileRow{"truncated_after_a_pair", QByteArray(R"({ "a" : 1, )")},
        BadFileRow{"binary_garbage", QByteArray("\x00\xff\xfe\x01{\x80\x81\"a\"", 11)},
        BadFileRow{"nul_after_the_object", QByteArray(R"({ "a" : 1 })"
                                                      "\0",
                                                      13)},
        BadFileRow{"array_instead_of_object", QByteArray(R"([ { "a" : 1 } ])")},
        BadFileRow{"bare_number", QByteArray("42")}, BadFileRow{"bare_string", QByteArray(R"("a")")},
        BadFileRow{"two_objects", QByteArray(R"({ "a" : 1 }{ "a" : 2 })")},
        BadFileRow{"text_after_the_object", QByteArray(R"({ "a" : 1 } x)")},
        BadFileRow{"invalid_utf8_in_a_string", QByteArray("{ \"c\" : \"\xc3\x28\" }")},
        BadFileRow{"larger_than_any_setup_file",
                   "{ \"c\" : \"" + QByteArray(SerializationController::MaxFileBytes, 'x') + "\" }"}),
    rowName<BadFileRow>);

class StorageBadListFile : public Storage, public ::testing::WithParamInterface<BadFileRow>
{
};

TEST_P(StorageBadListFile, ReadFailsAndListIsUntouched)
{
    root.write(SetupFile, GetParam().content);
    QList<TestRecord> list = threeNamed();
    // One element that is not an object fails the whole list, so none of the three elements is
    // replaced or changed.
    EXPECT_FALSE(read(list));
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[1].objectName(), QStringLiteral("kept-1"));
    EXPECT_EQ(list[1].getC(), QStringLiteral("old-1"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, StorageBadListFile,
    ::testing::Values(BadFileRow{"empty", QByteArray()}, BadFileRow{"whitespace_only", QByteArray("  \n")},
                      BadFileRow{"truncated", QByteArray(R"([ { "a" : 1 }, { "a" )")},
                      BadFileRow{"binary_garbage", QByteArray("\x89PNG\r\n\x1a\n\x00\x00", 10)},
                      BadFileRow{"object_instead_of_array", QByteArray(R"({ "a" : 1 })")},
                      BadFileRow{"element_not_an_object", QByteArray(R"([ { "a" : 1 }, 2, { "a" : 3 } ])")},
                      BadFileRow{"nested_array", QByteArray(R"([ [ { "a" : 1 } ] ])")}),
    rowName<BadFileRow>);

TEST_F(Storage, MissingFileFailsQuietly)
{
    TestRecord record;
    EXPECT_FALSE(read(record));
    EXPECT_TRUE(record.sameValues(TestRecord()));
}

TEST_F(Storage, DirectoryInPlaceOfTheFileFails)
{
    // A directory at the file's path makes both calls fail, and the write leaves the directory in
    // place.
    root.mkdir(SetupFile);
    TestRecord record;
    EXPECT_FALSE(read(record));
    EXPECT_FALSE(write(record));
    EXPECT_TRUE(QFileInfo(root.path(SetupFile)).isDir());
}

TEST_F(Storage, UnparsableFileIsLogged)
{
    root.write(SetupFile, QByteArray(R"({ "a" : )"));
    TestRecord record;
    EXPECT_FALSE(read(record));
    QList<TestRecord> list;
    EXPECT_FALSE(read(list));
    // The buffered log names both readers by their prefixes and gives the path, as passed in below
    // the application directory, in parentheses.
    const QString log = Logger::instance()->bufferedText();
    EXPECT_TRUE(log.contains(QStringLiteral("Error in deserialization: "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Error in list deserialization: "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("(/setup_files/record)")));
}

// ---------------------------------------------------------------------------------------
// Values that do not fit their property are skipped; the rest of the file is taken

struct ValueRow
{
    const char* name;
    QByteArray content;
    TestRecord expected; // starting from TestRecord(3, true, "mine", 4.5f)
};

class StorageValues : public Storage, public ::testing::WithParamInterface<ValueRow>
{
};

TEST_P(StorageValues, FittingValuesAreTakenOthersKept)
{
    // Each key is checked on its own. A value that does not fit its property is skipped and the
    // other keys are still taken, as the fraction row shows with c.
    root.write(SetupFile, GetParam().content);
    TestRecord record(3, true, QStringLiteral("mine"), 4.5f);
    ASSERT_TRUE(read(record));
    EXPECT_EQ(record.getA(), GetParam().expected.getA());
    EXPECT_EQ(record.getB(), GetParam().expected.getB());
    EXPECT_EQ(record.getC(), GetParam().expected.getC());
    EXPECT_EQ(record.getD(), GetParam().expected.getD());
}

// A number with no fraction fits an int even when written as 8.0. 3000000000 is past the int range
// and 1e39 past the float range, so those keys are skipped.
INSTANTIATE_TEST_SUITE_P(
    Values, StorageValues,
    ::testing::Values(
        ValueRow{"missing_keys_keep_values", R"({ "a" : 8 })", TestRecord(8, true, "mine", 4.5f)},
        ValueRow{"unknown_keys_ignored", R"({ "zz" : 1, "objectName" : "x", "a" : 8 })",
                 TestRecord(8, true, "mine", 4.5f)},
        ValueRow{"empty_object_changes_nothing", "{  }", TestRecord(3, true, "mine", 4.5f)},
        ValueRow{"whole_float_into_int", R"({ "a" : 8.0 })", TestRecord(8, true, "mine", 4.5f)},
        ValueRow{"fraction_into_int_skipped", R"({ "a" : 1.5, "c" : "ok" })",
                 TestRecord(3, true, "ok", 4.5f)},
        ValueRow{"int_out_of_range_skipped", R"({ "a" : 3000000000 })", TestRecord(3, true, "mine", 4.5f)},
        ValueRow{"text_into_int_skipped", R"({ "a" : "5" })", TestRecord(3, true, "mine", 4.5f)},
        ValueRow{"number_into_bool_skipped", R"({ "b" : 0 })", TestRecord(3, true, "mine", 4.5f)},
        ValueRow{"number_into_text_skipped", R"({ "c" : 5 })", TestRecord(3, true, "mine", 4.5f)},
        ValueRow{"null_skipped", R"({ "a" : null, "d" : null })", TestRecord(3, true, "mine", 4.5f)},
        ValueRow{"float_beyond_range_skipped", R"({ "d" : 1e39 })", TestRecord(3, true, "mine", 4.5f)},
        ValueRow{"integer_into_float", R"({ "d" : 22 })", TestRecord(3, true, "mine", 22.0f)},
        ValueRow{"exponent_into_float", R"({ "d" : 2.5E1 })", TestRecord(3, true, "mine", 25.0f)},
        ValueRow{"object_into_text_skipped", R"({ "c" : { "x" : 1 } })", TestRecord(3, true, "mine", 4.5f)},
        ValueRow{"escaped_text", R"({ "c" : "a\u00fc\n" })",
                 TestRecord(3, true, QString::fromUtf8("a\xc3\xbc\n"), 4.5f)}),
    rowName<ValueRow>);

TEST_F(Storage, UnsignedRangeIsChecked)
{
    // -1 and 4294967296 lie outside the 32-bit unsigned range and are skipped, so TypesRecord
    // keeps its starting values 3 and 99999, while Zone is still taken.
    root.write(SetupFile, R"({ "count" : -1, "serialNumber" : 4294967296, "Zone" : 7 })");
    TypesRecord record;
    ASSERT_TRUE(read(record));
    EXPECT_EQ(record.getCount(), 3u);
    EXPECT_EQ(record.getSerialNumber(), 99999u);
    EXPECT_EQ(record.getZone(), 7);
}

// ---------------------------------------------------------------------------------------
// The main-unit-only flag

struct FlagRow
{
    const char* name;
    const char* systemType;
    bool mainUnitOnly;
    bool touchesTheFile; // write replaces the file and read takes it
};

class StorageFlag : public Storage, public ::testing::WithParamInterface<FlagRow>
{
};

TEST_P(StorageFlag, OnlyTheMainUnitUsesMainUnitFiles)
{
    const FlagRow& row = GetParam();
    const QByteArray before = R"({ "a" : 9 })";
    root.write(SetupFile, before);
    SystemConfiguration::setSystemType(QString::fromLatin1(row.systemType));

    // Write returns true even when the flag keeps a non-main unit away from the file; only the
    // unchanged bytes show that it was skipped.
    EXPECT_TRUE(write(TestRecord(1, true, QStringLiteral("x"), 0.1f), row.mainUnitOnly));
    EXPECT_EQ(fileText() == before, !row.touchesTheFile);

    root.write(SetupFile, before);
    TestRecord record;
    // Read instead returns false on a skipped file, and the record keeps -7, the a of a
    // default-built TestRecord.
    EXPECT_EQ(read(record, row.mainUnitOnly), row.touchesTheFile);
    EXPECT_EQ(record.getA(), row.touchesTheFile ? 9 : -7);

    QList<TestRecord> list;
    EXPECT_EQ(SerializationController::Serialize(list, Name, SetupDir, row.mainUnitOnly), true);
    EXPECT_EQ(fileText() == before, !row.touchesTheFile);
}

// Among these rows only MX_44 writes and reads with the flag on. Without the flag, the display
// type uses the file too.
INSTANTIATE_TEST_SUITE_P(Flags, StorageFlag,
                         ::testing::Values(FlagRow{"main_unit_flag_on", "MX_44", true, true},
                                           FlagRow{"main_unit_flag_off", "MX_44", false, true},
                                           FlagRow{"display_flag_on", "VP_K200", true, false},
                                           FlagRow{"display_flag_off", "VP_K200", false, true},
                                           FlagRow{"other_type_flag_on", "MX_45", true, false},
                                           FlagRow{"empty_type_flag_on", "", true, false}),
                         rowName<FlagRow>);

// ---------------------------------------------------------------------------------------
// Paths: inside the application directory, bounded

struct PathRow
{
    const char* name;
    QString directory;
    QString fileName;
    QString boardPath; // where the file lands, empty when refused
};

class StoragePath : public Storage, public ::testing::WithParamInterface<PathRow>
{
};

TEST_P(StoragePath, LandsBelowTheAppDirectoryOrIsRefused)
{
    const PathRow& row = GetParam();
    const TestRecord record(1, true, QStringLiteral("x"), 0.1f);
    // Write and read follow the same path rules, so a refused path fails both and creates nothing.
    const bool written = SerializationController::Serialize(record, row.fileName, row.directory, false);
    TestRecord back;
    const bool read = SerializationController::Deserialize(back, row.fileName, row.directory, false);
    if (row.boardPath.isEmpty()) {
        EXPECT_FALSE(written);
        EXPECT_FALSE(read);
        EXPECT_TRUE(root.allFiles().isEmpty()) << root.allFiles().join(QLatin1Char(' ')).toStdString();
        return;
    }
    EXPECT_TRUE(written);
    EXPECT_TRUE(read);
    // allFiles lists paths without their leading slash, hence mid(1).
    EXPECT_EQ(root.allFiles(), QStringList{row.boardPath.mid(1)});
}

// The part below the application directory may hold 95 UTF-8 bytes.
const QString SavedDir = QStringLiteral("/setup_files/saved_configs/"); // 27 bytes
const QString Name68 = QString(68, QLatin1Char('n'));

// Accepted directories are normalised: a missing trailing slash is added, doubled slashes
// collapse, and "/" alone means the application directory. The multibyte row has only 35
// characters but 34 × 2 + 1 = 69 bytes, so it is refused. Names that climb, are absolute, hidden
// or empty, or hold a line end, are refused, and so are climbing, relative and empty directories.
INSTANTIATE_TEST_SUITE_P(
    Paths, StoragePath,
    ::testing::Values(
        PathRow{"setup_file", QStringLiteral("/setup_files/"), QStringLiteral("rv2_setup"),
                QStringLiteral("/opt/setup_files/rv2_setup")},
        PathRow{"saved_copy_with_suffix", SavedDir, QStringLiteral("rv2_setupBridge 1"),
                "/opt/setup_files/saved_configs/rv2_setupBridge 1"},
        PathRow{"directory_without_trailing_slash", QStringLiteral("/log_files"),
                QStringLiteral("Error_count_log"), "/opt/log_files/Error_count_log"},
        PathRow{"doubled_slashes", QStringLiteral("//configuration_files//"), QStringLiteral("x"),
                "/opt/configuration_files/x"},
        PathRow{"app_directory_itself", QStringLiteral("/"), QStringLiteral("x"), QStringLiteral("/opt/x")},
        PathRow{"longest_accepted", SavedDir, Name68, QStringLiteral("/opt") + SavedDir + Name68},
        PathRow{"one_byte_too_long", SavedDir, Name68 + QLatin1Char('n'), QString()},
        PathRow{"multibyte_counts_bytes", SavedDir, QString(34, QChar(0xfc)) + QLatin1Char('n'), QString()},
        PathRow{"parent_name", QStringLiteral("/setup_files/"), QStringLiteral(".."), QString()},
        PathRow{"climbing_name", QStringLiteral("/setup_files/"), QStringLiteral("../../etc/passwd"),
                QString()},
        PathRow{"absolute_name", QStringLiteral("/setup_files/"), QStringLiteral("/etc/passwd"), QString()},
        PathRow{"hidden_name", QStringLiteral("/setup_files/"), QStringLiteral(".rv2_setup.tmp"), QString()},
        PathRow{"empty_name", QStringLiteral("/setup_files/"), QString(), QString()},
        PathRow{"line_end_in_name", QStringLiteral("/setup_files/"), QStringLiteral("rv2\nsetup"), QString()},
        PathRow{"climbing_directory", QStringLiteral("/setup_files/../../"), QStringLiteral("x"), QString()},
        PathRow{"directory_without_leading_slash", QStringLiteral("setup_files/"), QStringLiteral("x"),
                QString()},
        PathRow{"empty_directory", QString(), QStringLiteral("x"), QString()}),
    rowName<PathRow>);

TEST_F(Storage, LongestAcceptedPathIsWritten)
{
    // 27 + 68 = 95 bytes below the application directory: "/opt" + that is 99.
    EXPECT_EQ(SetupFilePath::relative(SavedDir, Name68).toUtf8().size(), SetupFilePath::MaxRelativeBytes);
    EXPECT_TRUE(SerializationController::Serialize(TestRecord(), Name68, SavedDir, false));
    EXPECT_TRUE(root.exists(QStringLiteral("/opt") + SavedDir + Name68));
    EXPECT_FALSE(
        SerializationController::Serialize(TestRecord(), Name68 + QLatin1Char('n'), SavedDir, false));
}

// ---------------------------------------------------------------------------------------
// Replacement and leftovers

TEST_F(Storage, WriteLeavesOnlyTheFile)
{
    // The second write takes the place of the first under the same name and leaves no temporary
    // file behind.
    ASSERT_TRUE(write(TestRecord(1, true, QStringLiteral("first"), 1.0f)));
    ASSERT_TRUE(write(TestRecord(2, false, QStringLiteral("second"), 2.0f)));
    EXPECT_EQ(root.allFiles(), QStringList{QStringLiteral("opt/setup_files/record")});
    EXPECT_EQ(fileText(), QByteArray(R"({ "a" : 2, "b" : false, "c" : "second", "d" : 2 })"));
    struct stat info = {};
    // Masking with 07777 drops the file-type bits, leaving only the permission bits to compare
    // with 0644.
    ASSERT_EQ(::stat(QFile::encodeName(root.path(SetupFile)).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// The flash wears with every write: a save that changes nothing leaves the file alone (the
// same inode: replace() would have put a new file in its place).
TEST_F(Storage, IdenticalSavesLeaveTheFileUntouched)
{
    // Returns 0 when stat fails, so a missing file cannot match a real inode.
    const auto inode = [this] {
        struct stat info = {};
        return ::stat(QFile::encodeName(root.path(SetupFile)).constData(), &info) == 0 ? info.st_ino
                                                                                       : ino_t{0};
    };
    const TestRecord record(3, true, QStringLiteral("same"), 1.5f);
    ASSERT_TRUE(write(record));
    const ino_t first = inode();
    ASSERT_NE(first, ino_t{0});
    // Fifty saves of identical content must not replace the file, because a replacement would show
    // up as a new inode.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(write(record));
    EXPECT_EQ(inode(), first);

    QList<TestRecord> list = threeNamed();
    ASSERT_TRUE(SerializationController::Serialize(list, Name, SetupDir, false));
    const ino_t listFile = inode();
    EXPECT_NE(listFile, first) << "a different content is written";
    ASSERT_TRUE(SerializationController::Serialize(list, Name, SetupDir, false));
    EXPECT_EQ(inode(), listFile);

    // A file that differs from what is saved (changed outside, or torn) is replaced.
    root.write(SetupFile, R"({ "a" : 3, "b" : true, "c" : "same", "d" : 1.)");
    ASSERT_TRUE(write(record));
    EXPECT_EQ(fileText(), QByteArray(R"({ "a" : 3, "b" : true, "c" : "same", "d" : 1.5 })"));
    EXPECT_EQ(root.allFiles(), QStringList{QStringLiteral("opt/setup_files/record")});
}

TEST_F(Storage, LeftoverTemporaryFileIsIgnoredAndRemovedByTheRead)
{
    // The temporary name is a dot, the file name and .tmp. A read ignores its content, takes the
    // real file and deletes the leftover.
    root.write(SetupFile, R"({ "a" : 4 })");
    root.write(QStringLiteral("/opt/setup_files/.record.tmp"), R"({ "a" : 5, "b" : tr)");
    TestRecord record;
    ASSERT_TRUE(read(record));
    EXPECT_EQ(record.getA(), 4);
    EXPECT_EQ(root.allFiles(), QStringList{QStringLiteral("opt/setup_files/record")});
}

TEST_F(Storage, LeftoverWithoutTheFileStillFallsBack)
{
    root.write(QStringLiteral("/opt/setup_files/.record.tmp"), R"({ "a" : 5 })");
    TestRecord record;
    // With only the leftover present the read still fails, yet the leftover is deleted.
    EXPECT_FALSE(read(record));
    EXPECT_TRUE(root.allFiles().isEmpty());
}

TEST_F(Storage, StartUpSweepRemovesOnlyLeftovers)
{
    for (const char* name : {"/opt/setup_files/.a.tmp", "/opt/setup_files/.b.tmp", "/opt/setup_files/a",
                             "/opt/setup_files/c.tmp", "/opt/setup_files/.hidden"})
        root.write(QString::fromLatin1(name), "{  }");
    // Only .a.tmp and .b.tmp match the temporary pattern: c.tmp lacks the leading dot and .hidden
    // lacks the suffix, so the count is 2.
    EXPECT_EQ(SerializationController::removeLeftoverTemporaryFiles(SetupDir), 2);
    EXPECT_EQ(root.allFiles(),
              (QStringList{QStringLiteral("opt/setup_files/.hidden"), QStringLiteral("opt/setup_files/a"),
                           QStringLiteral("opt/setup_files/c.tmp")}));
    // A sweep of a climbing directory removes nothing.
    EXPECT_EQ(SerializationController::removeLeftoverTemporaryFiles(QStringLiteral("../")), 0);
}

TEST_F(Storage, FailedReplacementKeepsTheOldFile)
{
    root.write(SetupFile, R"({ "a" : 4 })");
    // A folder under the temporary name makes the temporary file impossible to create.
    root.mkdir(QStringLiteral("/opt/setup_files/.record.tmp"));
    // The temporary file cannot be created, so the write fails and the old file keeps its bytes.
    EXPECT_FALSE(write(TestRecord()));
    EXPECT_EQ(fileText(), QByteArray(R"({ "a" : 4 })"));
}

TEST_F(Storage, SetupFolderThatIsAFileFailsTheWrite)
{
    // A plain file where the setup directory belongs makes the write fail, and the file keeps its
    // text.
    root.write(QStringLiteral("/opt/setup_files"), "not a folder");
    EXPECT_FALSE(write(TestRecord()));
    EXPECT_EQ(root.read(QStringLiteral("/opt/setup_files")), QByteArray("not a folder"));
}

TEST(AtomicFile, TemporaryNameIsHiddenBesideTheTarget)
{
    EXPECT_EQ(AtomicFile::temporaryPathFor(QStringLiteral("/r/opt/setup_files/rv2_setup")),
              QStringLiteral("/r/opt/setup_files/.rv2_setup.tmp"));
    EXPECT_TRUE(AtomicFile::isTemporaryName(QStringLiteral(".rv2_setup.tmp")));
    EXPECT_FALSE(AtomicFile::isTemporaryName(QStringLiteral("rv2_setup.tmp")));
    // A bare .tmp has no name between the dot and the suffix, so it is not a temporary name.
    EXPECT_FALSE(AtomicFile::isTemporaryName(QStringLiteral(".tmp")));
}
