// The setup files of the unit: what a first start writes, byte for byte; that a second start
// reads them back without rewriting them; every field surviving a restart and a named copy;
// the key order; the rules applied when a file is read; and what a file's identity values
// tell the rest of the process.
#include "setuprecordsfixture.h"

#include <QMetaProperty>
#include <sys/stat.h>

using namespace setuptest;

namespace {
using ::PrintTo;
// Returns the host file's inode number, or 0 when stat fails; a file replaced by a new one gets a
// different inode, so an unchanged inode across a start shows the file was not recreated.
ino_t inodeOf(const QString& hostPath)
{
    struct stat status
    {
    };
    // QFile::encodeName gives the local 8-bit file name that the POSIX stat call expects.
    return ::stat(QFile::encodeName(hostPath).constData(), &status) == 0 ? status.st_ino : 0;
}

// The keys of each JSON object in the text, in written order.
QList<QStringList> keysPerObject(const QByteArray& text)
{
    // The pattern matches only brace pairs with no brace inside, so each match is an innermost
    // object; in an array file each element is one match. It is static, so it is compiled once for
    // all calls.
    static const QRegularExpression object(QStringLiteral("\\{[^{}]*\\}"));
    // A key is a quoted name followed by a blank, a colon and a blank, which is the spacing of the
    // written setup files.
    static const QRegularExpression key(QStringLiteral("\"([^\"]*)\" : "));
    QList<QStringList> objects;
    for (const QRegularExpressionMatch& o : object.globalMatch(QString::fromUtf8(text))) {
        QStringList keys;
        for (const QRegularExpressionMatch& k : key.globalMatch(o.captured(0)))
            keys << k.captured(1);
        objects << keys;
    }
    return objects;
}

// Collects every property name of the meta object, inherited ones included, except objectName,
// which must never appear in a stored file.
QStringList storedProperties(const QMetaObject* meta)
{
    QStringList names;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        if (QLatin1String(meta->property(i).name()) != QLatin1String("objectName"))
            names << QString::fromLatin1(meta->property(i).name());
    }
    return names;
}

// Parameterised over RecordRow; each instance checks the one setup file named by its row.
class SetupFiles : public SetupRecordsTest, public ::testing::WithParamInterface<RecordRow>
{
protected:
    QString file() const { return QString::fromLatin1(GetParam().file); }
};
} // namespace

TEST_F(SetupRecordsTest, FirstStartCreatesExactlyTheNineSetupFilesAndRunsNoCommand)
{
    {
        // Owners lives only in the inner scope, so the first start has finished all its writes
        // before the files are listed.
        Owners first(ip.get());
    }
    // Besides the setup folder only sim/net.json is expected; sorting makes the comparison
    // independent of row order, and an exact list also shows that no other file was created.
    QStringList expected{QStringLiteral("sim/net.json")};
    for (const RecordRow& row : Records)
        expected << QStringLiteral("opt/setup_files/") + QString::fromLatin1(row.file);
    expected.sort();
    EXPECT_EQ(root.allFiles(), expected);
}

TEST_P(SetupFiles, FirstStartWritesTheDefaultsAndASecondStartReadsThemUnchanged)
{
    {
        Owners first(ip.get());
    }
    EXPECT_EQ(setupFile(file()), GetParam().firstStart);
    // The inode is taken after the first start so the second start can be checked against it.
    const ino_t written = inodeOf(root.path(setupPath(file())));
    {
        Owners second(ip.get());
    }
    EXPECT_EQ(setupFile(file()), GetParam().firstStart);
    // Equal bytes alone would miss a rewrite with identical text; the inode check catches a
    // rewrite that replaces the file.
    EXPECT_EQ(inodeOf(root.path(setupPath(file()))), written) << "a second start rewrote the file";
}

TEST_P(SetupFiles, EveryFieldSurvivesARestartWithKeysInAscendingOrder)
{
    {
        Owners o(ip.get());
        // changeAll sets every field of this row's record; leaving the scope ends the start before
        // the saved text is read.
        ASSERT_TRUE(GetParam().changeAll(o));
    }
    const QByteArray text = setupFile(file());
    EXPECT_EQ(text, GetParam().changed);
    EXPECT_FALSE(text.contains("objectName"));

    // Sorting the property names gives the expected key order; every object in the file, including
    // each element of an array file, must list exactly these keys in this order.
    QStringList properties = storedProperties(GetParam().record);
    properties.sort();
    const QList<QStringList> objects = keysPerObject(text);
    // An empty result would let the key loop pass without checking anything.
    ASSERT_FALSE(objects.isEmpty());
    for (const QStringList& keys : objects)
        EXPECT_EQ(keys, properties) << "keys are the record's properties in ascending byte order";

    {
        Owners again(ip.get());
        // A fresh start writing its record back must reproduce the same bytes, showing the file
        // reads back into exactly the values that were written.
        ASSERT_TRUE(GetParam().access->writeSetup(again));
    }
    EXPECT_EQ(setupFile(file()), GetParam().changed);
}

TEST_P(SetupFiles, NamedCopyLoadsIntoTheLiveRecordWithoutRewritingIt)
{
    // The suffix is appended to the file name inside the saved_configs folder.
    const QString suffix = QStringLiteral("_bridge");
    {
        Owners o(ip.get());
        ASSERT_TRUE(GetParam().changeAll(o));
        ASSERT_TRUE(GetParam().access->saveToFile(o, suffix));
    }
    EXPECT_EQ(root.read(QStringLiteral("/opt/setup_files/saved_configs/") + file() + suffix),
              GetParam().changed);

    // Deleting the live file makes the next start write defaults, so the live text differs from
    // the changed text and the effect of the load can be told apart.
    ASSERT_TRUE(QFile::remove(root.path(setupPath(file()))));
    Owners fresh(ip.get());
    const QByteArray live = setupFile(file());
    ASSERT_NE(live, GetParam().changed);
    // Loading fills the live record from the copy but must leave the live file alone; only the
    // explicit writeSetup that follows puts the loaded values on disk.
    ASSERT_TRUE(GetParam().access->loadFromFile(fresh, suffix));
    EXPECT_EQ(setupFile(file()), live) << "loading a copy rewrote the live file";
    ASSERT_TRUE(GetParam().access->writeSetup(fresh));
    EXPECT_EQ(setupFile(file()), GetParam().changed);
}

TEST_P(SetupFiles, CopyNamesThatLeaveTheFolderAreRefused)
{
    Owners o(ip.get());
    // Snapshot of every file; after all the refused attempts nothing may have been created,
    // changed or removed.
    const QMap<QString, QByteArray> before = everything();
    for (const QString& suffix :
         {QStringLiteral("/../../../../etc/passwd"), QStringLiteral("/x"), QStringLiteral("_a\nb/../c")}) {
        EXPECT_FALSE(GetParam().access->saveToFile(o, suffix)) << suffix.toStdString();
        EXPECT_FALSE(GetParam().access->loadFromFile(o, suffix)) << suffix.toStdString();
    }
    EXPECT_EQ(everything(), before);
}

INSTANTIATE_TEST_SUITE_P(Records, SetupFiles, ::testing::ValuesIn(Records), rowName<RecordRow>);

// ---------------------------------------------------------------------------------------
// Rules applied when a file is read

namespace {
using ::PrintTo;
// A file text to store before a start and the file text expected once the owner's values are
// written back.
struct StartRow
{
    const char* name;
    const char* file;
    QByteArray stored;
    QByteArray expected;
    // A file that needed no correction is left as it was.
    bool rewritten = true;
};

class StartRules : public SetupRecordsTest, public ::testing::WithParamInterface<StartRow>
{
};

// Each row stores a file, starts, and compares the result; rows expecting a plain default constant
// show that the bad value was dropped or that the whole file fell back to defaults, and rows built
// with withValues show which values were kept or corrected, for example a five-character
// identifier padded to four digits or a zero averaging time replaced while another zero stays.
const StartRow StartRows[] = {
    {"PingChangeLimitAboveThreeIsCutToThree", "rv2_setup", R"({"depthPingChangeLimit": 5.5})", Rv2Default},
    {"PingChangeLimitBelowThreeStays", "rv2_setup", R"({"depthPingChangeLimit": 1.5})",
     withValues(Rv2Default, {{"depthPingChangeLimit", "1.5"}}), false},
    {"ZeroLowSpeedAveragingBecomesTenOtherZerosStay", "rv2_setup",
     R"({"lowSpeedAveragingTime": 0, "averagingTime": 0})", withValues(Rv2Default, {{"averagingTime", "0"}})},
    {"UnknownOutputTextMeansSogOnly", "rv2_setup", R"({"outputParams": "SOG\r\nSTW"})",
     withValues(Rv2Default, {{"outputParams", "\"SOG Only\""}})},
    {"UnitAddressComesFromTheInterface", "mx44_setup", R"({"ipAddress": "172.16.1.101", "serialNumber": 7})",
     withValues(Mx44Default, {{"serialNumber", "7"}})},
    {"ZeroUnitSerialNumberBecomes99999", "mx44_setup",
     R"({"serialNumber": 0, "firstRunLowSpeedGps": false, "lowSpeedGPS_Correction": false})",
     withValues(Mx44Default, {{"lowSpeedGPS_Correction", "false"}})},
    {"FirstRunMarkerSwitchesTheLowSpeedCorrectionOnOnce", "mx44_setup",
     R"({"firstRunLowSpeedGps": true, "lowSpeedGPS_Correction": false})", Mx44Default},
    {"ShortIdentifierIsPaddedToFourDigits", "mx44_setup", R"({"localID": "AB7"})",
     withValues(Mx44Default, {{"localID", "\"AB0007\""}})},
    {"UnitNameThatClimbsFoldersKeepsTheDefault", "mx44_setup", R"({"unitName": "../../etc/x"})", Mx44Default},
    {"AlertDestinationWithABreakKeepsTheDefault", "mx44_setup", R"({"alarmID": "AS0101\n$GPXXX"})",
     Mx44Default},
    {"ZeroDisplaySerialNumberBecomes99999", "vp_k_200_setup", R"({"serialNumber": 0, "vesselIndex": 3})",
     VpDefault},
    {"VesselIndexMissingFromTheFileIsTwo", "vp_k_200_setup", R"({"serialNumber": 5})",
     withValues(VpDefault, {{"serialNumber", "5"}, {"vesselIndex", "2"}}), false},
    {"DisplayAddressOutOfRangeKeepsTheDefault", "vp_k_200_setup",
     R"({"ipAddress": "999.1.1.1", "vesselIndex": 3})", VpDefault},
    {"PairedIdentifierWithASeparatorKeepsTheDefault", "vp_k_200_setup",
     R"({"pairedID": "VD,0101", "vesselIndex": 3})", VpDefault},
    {"EmptyAuxArrayGivesTheDefaultTable", "mx44_aux_setup", "[  ]", AuxDefault},
    {"OutputFunctionOnTheInputPinGivesTheDefaultTable", "mx44_aux_setup",
     R"([{"auxName": "Aux4", "functionName": "StwPulseOutput", "pinName": "A21", "pinNumber": 21, "auxDirection": 1}])",
     AuxDefault},
    {"ShorterValidAuxTableIsKept", "mx44_aux_setup",
     R"([{"auxName": "Aux2", "functionName": "Ping out", "pinName": "A16", "pinNumber": 16, "auxDirection": 0}])",
     R"([ { "auxDirection" : 0, "auxName" : "Aux2", "functionName" : "Ping out", "pinName" : "A16", "pinNumber" : 16 } ])",
     false},
    {"ZeroPulsesPerMileKeepsTheDefault", "mx44_aux_handler_setup", R"({"pulsesPerMile": 0})",
     AuxHandlerDefault},
    {"TruncatedFileGivesTheDefaults", "total_trip_setup", R"({ "totalDistance" : 12)", TripDefault},
    {"NegativeDistanceKeepsZero", "total_trip_setup", R"({"totalDistance": -4, "tripDistance": 2})",
     R"({ "totalDistance" : 0, "tripDistance" : 2 })"},
};
} // namespace

TEST_P(StartRules, FileIsReadThenCorrectedAndWrittenBack)
{
    const QString file = QString::fromLatin1(GetParam().file);
    writeSetupFile(file, GetParam().stored);
    Owners o(ip.get());
    // When the row expects a correction, the start itself must already have written the expected
    // text; otherwise the stored bytes must be left exactly as they were.
    EXPECT_EQ(setupFile(file), GetParam().rewritten ? GetParam().expected : GetParam().stored);
    // What the owner holds, in the file's layout.
    for (const RecordRow& row : Records) {
        // Only the row owning this file writes, and its layout of what the owner holds must match
        // the expected text whether or not the start rewrote the file.
        if (QLatin1String(row.file) == file) {
            ASSERT_TRUE(row.access->writeSetup(o));
        }
    }
    EXPECT_EQ(setupFile(file), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, StartRules, ::testing::ValuesIn(StartRows), rowName<StartRow>);

// ---------------------------------------------------------------------------------------
// Identity values handed on when files are read

TEST_F(SetupRecordsTest, IdentitiesAndDecimalsReadFromTheFilesReachTheSentenceIdentity)
{
    // All three files are written before the start so the values reach the process-wide identity
    // only by being read.
    writeSetupFile(QStringLiteral("mx44_setup"), R"({"localID": "AB0042", "unitName": "Aft Log"})");
    writeSetupFile(QStringLiteral("vp_k_200_setup"), R"({"localID": "II0009", "pairedID": "AB0042"})");
    writeSetupFile(QStringLiteral("rv2_setup"), R"({"useTwoDecimals": false})");
    Owners o(ip.get());
    // The unit's local ID becomes the source and the display's paired ID the destination;
    // useTwoDecimals false gives one decimal, and the unit name followed by an eight-digit number
    // and .txt forms the log file name.
    EXPECT_EQ(SystemConfiguration::getSource(), QStringLiteral("AB0042"));
    EXPECT_EQ(SystemConfiguration::getDisplayLocalID(), QStringLiteral("II0009"));
    EXPECT_EQ(SystemConfiguration::getDestination(), QStringLiteral("AB0042"));
    EXPECT_EQ(SystemConfiguration::getNumberOfDecimals(), 1);
    EXPECT_EQ(Logger::instance()->getLogName(), QStringLiteral("Aft Log00000001.txt"));
    // Reading the file also sets the old local ID to the identifier that was read.
    EXPECT_EQ(o.mx44.getOldLocalId(), QStringLiteral("AB0042"));
}

TEST_F(SetupRecordsTest, SensorSetupOfAnotherKindOfUnitIsNotReadButWritten)
{
    writeSetupFile(QStringLiteral("rv2_setup"), R"({"draft": 7})");
    // The system type is switched to the display kind before the record is built, so construction
    // ignores the stored draft of 7, keeps 0, and writes the defaults over the file.
    SystemConfiguration::setSystemType(SystemConfiguration::DisplayUnitType);
    RV2_Setup rv2;
    EXPECT_EQ(rv2.getDraft(), 0.0f);
    EXPECT_EQ(setupFile(QStringLiteral("rv2_setup")), Rv2Default);
}
