// Output channel settings: the files of a first start and their reading back, the files
// that are replaced, the channel-setup command built and applied (or refused whole), the
// baud-rate signal and the per-channel decimals.
#include "default_channels_config.h"
#include "logger.h"
#include "msgicm.h"
#include "nmeafield.h"
#include "outpu_channels_setup.h"
#include "rows.h"
#include "sandboxroot.h"
#include "systemconfiguration.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

namespace {
// Every path below is fixed under this directory and is only reached through the fixture's sandbox
// root (read, write, exists), so tests compare the exact bytes the setup code leaves there.
const QString SetupDir = QStringLiteral("/opt/setup_files/");
const QString Nmea1File = SetupDir + QStringLiteral("Nmea_1_channel_setup");
const QString Nmea2File = SetupDir + QStringLiteral("Nmea_2_channel_setup");
const QString LanFile = SetupDir + QStringLiteral("LAN_channel_setup");
// The older name of the network channel's file: it is not among the six watched files, a first
// start never creates it, and the tests expect it to be read only when the present LAN file is
// absent or unusable.
const QString OldLanFile = SetupDir + QStringLiteral("UDPM_channel_setup");
const QString BaudsFile = SetupDir + QStringLiteral("channels_bauds_setup");
const QString AlarmTypesFile = SetupDir + QStringLiteral("alarm_msg_types_setup");
const QString DecimalsFile = SetupDir + QStringLiteral("channels_decimal_setup");
// The six files a setup object owns; the older LAN name is left out, so snapshots taken by files()
// never see it.
const QStringList AllFiles = {Nmea1File, Nmea2File, LanFile, BaudsFile, AlarmTypesFile, DecimalsFile};

// The factory sets as a first start writes them.
const QByteArray SerialDefaults = R"([ { "allowed" : true, "enabled" : true, "msgType" : "VBW" }, )"
                                  R"({ "allowed" : true, "enabled" : true, "msgType" : "VLW" }, )"
                                  R"({ "allowed" : true, "enabled" : true, "msgType" : "MTW" }, )"
                                  R"({ "allowed" : true, "enabled" : true, "msgType" : "VHW" }, )"
                                  R"({ "allowed" : false, "enabled" : true, "msgType" : "DPT" }, )"
                                  R"({ "allowed" : false, "enabled" : true, "msgType" : "DPC" }, )"
                                  R"({ "allowed" : false, "enabled" : false, "msgType" : "ROT" }, )"
                                  R"({ "allowed" : false, "enabled" : false, "msgType" : "HDT" }, )"
                                  R"({ "allowed" : false, "enabled" : false, "msgType" : "DLR" }, )"
                                  R"({ "allowed" : false, "enabled" : false, "msgType" : "DLI" }, )"
                                  R"({ "allowed" : false, "enabled" : false, "msgType" : "DLM" }, )"
                                  R"({ "allowed" : false, "enabled" : false, "msgType" : "DATR" }, )"
                                  R"({ "allowed" : false, "enabled" : true, "msgType" : "CUR" }, )"
                                  R"({ "allowed" : false, "enabled" : true, "msgType" : "VBWX" } ])";
// The network set differs from the serial one only in DLR, DLI, DLM and DATR being allowed, with
// DATR also enabled; since the tests compare raw bytes, spacing and key order must match what the
// setup code writes.
const QByteArray LanDefaults = R"([ { "allowed" : true, "enabled" : true, "msgType" : "VBW" }, )"
                               R"({ "allowed" : true, "enabled" : true, "msgType" : "VLW" }, )"
                               R"({ "allowed" : true, "enabled" : true, "msgType" : "MTW" }, )"
                               R"({ "allowed" : true, "enabled" : true, "msgType" : "VHW" }, )"
                               R"({ "allowed" : false, "enabled" : true, "msgType" : "DPT" }, )"
                               R"({ "allowed" : false, "enabled" : true, "msgType" : "DPC" }, )"
                               R"({ "allowed" : false, "enabled" : false, "msgType" : "ROT" }, )"
                               R"({ "allowed" : false, "enabled" : false, "msgType" : "HDT" }, )"
                               R"({ "allowed" : true, "enabled" : false, "msgType" : "DLR" }, )"
                               R"({ "allowed" : true, "enabled" : false, "msgType" : "DLI" }, )"
                               R"({ "allowed" : true, "enabled" : false, "msgType" : "DLM" }, )"
                               R"({ "allowed" : true, "enabled" : true, "msgType" : "DATR" }, )"
                               R"({ "allowed" : false, "enabled" : true, "msgType" : "CUR" }, )"
                               R"({ "allowed" : false, "enabled" : true, "msgType" : "VBWX" } ])";
// Only the two serial channels have a rate entry; the LAN command later carries the second serial
// channel's rate instead of one of its own.
const QByteArray BaudsDefaults =
    R"([ { "channelBaud" : 4800, "channelName" : "Nmea_1" }, { "channelBaud" : 4800, "channelName" : "Nmea_2" } ])";
// One entry per channel, all three channels, each ON.
const QByteArray AlarmTypesDefaults = R"([ { "channelAlarmMessageType" : "ON", "channelName" : "Nmea_1" }, )"
                                      R"({ "channelAlarmMessageType" : "ON", "channelName" : "Nmea_2" }, )"
                                      R"({ "channelAlarmMessageType" : "ON", "channelName" : "LAN" } ])";
// Like the rates, only the two serial channels have a decimals entry.
const QByteArray DecimalsDefaults = R"([ { "channelName" : "Nmea_1", "useTwoDecimals" : false }, )"
                                    R"({ "channelName" : "Nmea_2", "useTwoDecimals" : false } ])";

// A valid 14-entry set in which only VBW is sent and everything may be switched.
QByteArray onlyVbwSet()
{
    // Built in the same spacing and key order as the files the setup writes, so a file it was
    // copied into can be compared byte for byte with this text.
    QByteArray text = "[ ";
    // One entry per vocabulary type in typeList order, so the set holds exactly TypeCount entries
    // with no type repeated.
    for (int i = 0; i < Default_Channels_config::TypeCount; ++i) {
        if (i > 0)
            text += ", ";
        // Only index 0 gets "enabled" : true; every entry is allowed, so any type could be
        // switched later.
        text += R"({ "allowed" : true, "enabled" : )" + QByteArray(i == 0 ? "true" : "false") +
                R"(, "msgType" : ")" + Default_Channels_config::typeList[i].toLatin1() + "\" }";
    }
    return text + " ]";
}

// The factory set of a serial channel with one entry left out (an older vocabulary).
QByteArray thirteenEntries()
{
    // lastIndexOf(", {") finds the separator before the final VBWX entry; left() keeps everything
    // before it, and " ]" closes the array again, leaving the first 13 entries.
    return SerialDefaults.left(SerialDefaults.lastIndexOf(", {")) + " ]";
}

// Returns the most recent line the Logger has buffered, or an empty string when nothing has been
// logged.
QString lastLogLine()
{
    // SkipEmptyParts keeps a trailing newline from making the last element an empty string.
    const QStringList lines = Logger::instance()->bufferedText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
}

// gtest builds a new fixture object for each test, so every test and every parameter row gets its
// own sandbox root.
class OutputChannels : public ::testing::Test
{
protected:
    // SystemConfiguration is reset both before and after each test, so state left by one test
    // cannot reach the next.
    void SetUp() override { SystemConfiguration::reset(); }
    void TearDown() override { SystemConfiguration::reset(); }

    // Snapshot of the six watched files; comparing two snapshots proves that a step wrote nothing
    // to any of them.
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> out;
        for (const QString& f : AllFiles)
            out[f] = root.read(f);
        return out;
    }

    // Each test's files live here; the fixed /opt/setup_files paths are read and written through
    // it.
    SandboxRoot root;
};
} // namespace

// ---------------------------------------------------------------------------------------
// First start and restart

TEST_F(OutputChannels, FirstStartWritesTheFactoryFilesAndASecondStartReadsThemUnchanged)
{
    {
        // Constructing over an empty sandbox writes every factory file.
        Outpu_Channels_Setup first;
        EXPECT_EQ(root.read(Nmea1File), SerialDefaults);
        EXPECT_EQ(root.read(Nmea2File), SerialDefaults);
        EXPECT_EQ(root.read(LanFile), LanDefaults);
        EXPECT_EQ(root.read(BaudsFile), BaudsDefaults);
        EXPECT_EQ(root.read(AlarmTypesFile), AlarmTypesDefaults);
        EXPECT_EQ(root.read(DecimalsFile), DecimalsDefaults);
        // A first start writes only the present LAN name, never the older one.
        EXPECT_FALSE(root.exists(OldLanFile));
        // The no-argument received flag starts false on a fresh start.
        EXPECT_FALSE(first.getSetupReceivedFlag());
    }
    // The second construction must find the files and leave every byte unchanged.
    const QMap<QString, QByteArray> before = files();
    Outpu_Channels_Setup second;
    EXPECT_EQ(files(), before);
    // Layout of the built parameters: channel index (LAN is 2), rate, alarm type, two-decimals
    // flag, then one type-index/enabled pair per allowed type; LAN's allowed types are indices 0
    // to 3 and 8 to 11.
    EXPECT_EQ(second.getChannelSetupParameters(QStringLiteral("LAN")),
              (QList<int>{2, 4800, 0, 0, 0, 1, 1, 1, 2, 1, 3, 1, 8, 0, 9, 0, 10, 0, 11, 1}));
}

TEST_F(OutputChannels, ChangesSurviveARestart)
{
    {
        // Scoped so that this object is gone before the restart, which can only know the changes
        // through what was written to the files.
        Outpu_Channels_Setup setup;
        setup.setEnabled(QStringLiteral("Nmea_2"), QStringLiteral("MTW"), false);
        ASSERT_TRUE(setup.setChannelBaudRate(QStringLiteral("Nmea_2"), 115200));
        setup.setChannelUseTwoDecimals(QStringLiteral("Nmea_1"), true);
        ASSERT_TRUE(setup.setChannelAlarmMsgType(QStringLiteral("LAN"), QStringLiteral("OFF")));
    }
    Outpu_Channels_Setup restarted;
    // Disabling MTW on the second serial channel leaves the same type on the first serial channel
    // untouched.
    EXPECT_FALSE(restarted.isEnabled(QStringLiteral("MTW"), QStringLiteral("Nmea_2")));
    EXPECT_TRUE(restarted.isEnabled(QStringLiteral("MTW"), QStringLiteral("Nmea_1")));
    EXPECT_EQ(restarted.getChannelBaudRate(QStringLiteral("Nmea_2")), 115200);
    EXPECT_TRUE(restarted.getChannelUseTwoDecimals(QStringLiteral("Nmea_1")));
    EXPECT_EQ(restarted.getChannelAlarmMsgType(QStringLiteral("LAN")), QStringLiteral("OFF"));
    // Alarm output follows the alarm type: OFF turns it off for LAN, while the untouched ON of the
    // first serial channel keeps it on.
    EXPECT_FALSE(restarted.isAlarmOutputEnabled(QStringLiteral("LAN")));
    EXPECT_TRUE(restarted.isAlarmOutputEnabled(QStringLiteral("Nmea_1")));
}

// ---------------------------------------------------------------------------------------
// The factory table as the output cycle sees it

struct EnabledRow
{
    // Written with underscores only, since the row name becomes part of the gtest test name.
    const char* name;
    const char* type;
    // Expected enabled state of the type on each of the three channels.
    bool nmea1, nmea2, lan;
};

// Mixes the sandbox fixture with a parameter so that every table row starts from a fresh first
// start.
class DefaultEnabled : public OutputChannels, public ::testing::WithParamInterface<EnabledRow>
{
};

TEST_P(DefaultEnabled, TypeIsSentWhereTheFactoryTableSays)
{
    const EnabledRow& row = GetParam();
    Outpu_Channels_Setup setup;
    const QString type = QLatin1String(row.type);
    // isEnabled takes the type first and the channel second, the reverse of setEnabled's order.
    EXPECT_EQ(setup.isEnabled(type, QStringLiteral("Nmea_1")), row.nmea1);
    EXPECT_EQ(setup.isEnabled(type, QStringLiteral("Nmea_2")), row.nmea2);
    EXPECT_EQ(setup.isEnabled(type, QStringLiteral("LAN")), row.lan);
    // isEnabledByAny must be the OR of the three per-channel answers.
    EXPECT_EQ(setup.isEnabledByAny(type), row.nmea1 || row.nmea2 || row.lan);
    // UDPM is not a channel name for isEnabled, so even VBW, which is enabled everywhere, reads
    // false for it.
    EXPECT_FALSE(setup.isEnabled(type, QStringLiteral("UDPM")));
}

// DPT is enabled though not allowed, DLR is allowed on LAN but off, and GGA lies outside the
// vocabulary, so it reads false everywhere.
INSTANTIATE_TEST_SUITE_P(
    Table, DefaultEnabled,
    ::testing::Values(EnabledRow{"vbw_everywhere", "VBW", true, true, true},
                      EnabledRow{"dpt_everywhere_though_not_switchable", "DPT", true, true, true},
                      EnabledRow{"rot_nowhere", "ROT", false, false, false},
                      EnabledRow{"datr_on_lan_only", "DATR", false, false, true},
                      EnabledRow{"dlr_offered_on_lan_but_off", "DLR", false, false, false},
                      EnabledRow{"vbwx_everywhere", "VBWX", true, true, true},
                      EnabledRow{"type_outside_the_vocabulary", "GGA", false, false, false}),
    rowName<EnabledRow>);

// ---------------------------------------------------------------------------------------
// Channel files that are replaced or taken

struct ChannelFileRow
{
    // Test name of the row.
    const char* name;
    // Content written under the present LAN name before construction.
    QByteArray lanFile;    // empty: no file
    // Content written under the older LAN name before construction.
    QByteArray oldLanFile; // empty: no file
    // True when the custom VBW-only set ends up in use, false when the factory defaults do.
    bool vbwOnly;          // the custom set was taken
};

class LanChannelFile : public OutputChannels, public ::testing::WithParamInterface<ChannelFileRow>
{
};

TEST_P(LanChannelFile, TakenOnlyWithTheWholeVocabulary)
{
    // The row decides which of the two LAN files exist before the setup object reads them.
    const ChannelFileRow& row = GetParam();
    if (!row.lanFile.isEmpty())
        root.write(LanFile, row.lanFile);
    if (!row.oldLanFile.isEmpty())
        root.write(OldLanFile, row.oldLanFile);

    Outpu_Channels_Setup setup;
    const QString lan = QStringLiteral("LAN");
    // VHW and DPT are enabled in the defaults but off in the VBW-only set, so these two checks
    // tell which set was taken.
    EXPECT_EQ(setup.isEnabled(QStringLiteral("VHW"), lan), !row.vbwOnly);
    EXPECT_EQ(setup.isEnabled(QStringLiteral("DPT"), lan), !row.vbwOnly);
    // VBW is enabled in both sets, so it must read true in every row.
    EXPECT_TRUE(setup.isEnabled(QStringLiteral("VBW"), lan));
    // Whichever set was taken is what the present file holds afterwards, even when it was read
    // from the older name.
    EXPECT_EQ(root.read(LanFile), row.vbwOnly ? onlyVbwSet() : LanDefaults);
    if (!row.oldLanFile.isEmpty()) {
        EXPECT_EQ(root.read(OldLanFile), row.oldLanFile); // never removed
    }
}

// A set is taken only with all 14 vocabulary types once each; the present name wins over the older
// one, a present file of 13 entries falls back to the older name, and bad JSON, a fifteenth entry,
// a repeated type or an unknown type each give the defaults.
INSTANTIATE_TEST_SUITE_P(
    Files, LanChannelFile,
    ::testing::Values(
        ChannelFileRow{"no_files_gives_defaults", {}, {}, false},
        ChannelFileRow{"valid_present_name", onlyVbwSet(), {}, true},
        ChannelFileRow{"missing_present_name_older_name_taken", {}, onlyVbwSet(), true},
        ChannelFileRow{"thirteen_entries_then_older_name_taken", thirteenEntries(), onlyVbwSet(), true},
        ChannelFileRow{"older_name_with_thirteen_entries", {}, thirteenEntries(), false},
        ChannelFileRow{"present_name_preferred", onlyVbwSet(), LanDefaults, true},
        ChannelFileRow{"not_json", "[ { \"allowed\" : tr", {}, false},
        ChannelFileRow{"fifteen_entries",
                       QByteArray(LanDefaults)
                           .replace(" ]", R"(, { "allowed" : true, "enabled" : true, "msgType" : "GGA" } ])"),
                       {},
                       false},
        ChannelFileRow{"a_type_twice",
                       QByteArray(LanDefaults).replace(R"("msgType" : "VLW")", R"("msgType" : "VBW")"),
                       {},
                       false},
        ChannelFileRow{"an_unknown_type",
                       QByteArray(LanDefaults).replace(R"("msgType" : "VLW")", R"("msgType" : "XYZ")"),
                       {},
                       false}),
    rowName<ChannelFileRow>);

// The serial files have no older name to fall back on, so a 13-entry file there is rewritten with
// the factory set.
TEST_F(OutputChannels, SerialChannelFileOfThirteenEntriesIsReplacedByTheDefaults)
{
    // Guards the premise: the helper must really produce 13 entries.
    ASSERT_EQ(QJsonDocument::fromJson(thirteenEntries()).array().size(), 13);
    root.write(Nmea1File, thirteenEntries());
    root.write(OldLanFile, onlyVbwSet()); // the older name is the network channel's only
    Outpu_Channels_Setup setup;
    // The older LAN file written above was not taken for the serial channel; its factory set is
    // written instead.
    EXPECT_EQ(root.read(Nmea1File), SerialDefaults);
    // VHW, off in the older LAN file, is on here, so the older LAN file played no part.
    EXPECT_TRUE(setup.isEnabled(QStringLiteral("VHW"), QStringLiteral("Nmea_1")));
}

TEST_F(OutputChannels, EntriesInAnotherOrderAreTakenInVocabularyOrder)
{
    // mid(2, size - 4) drops the leading "[ " and trailing " ]"; splitting on '}' gives the 14
    // entries without their closing braces plus an empty final piece, which removeLast drops.
    QList<QByteArray> entries = SerialDefaults.mid(2, SerialDefaults.size() - 4).split('}');
    entries.removeLast();
    QByteArray reversed = "[";
    // Walks the entries from the last to the first so that VBWX comes first and VBW last.
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        QByteArray e = entries[i].trimmed();
        // Every piece after the first still starts with the ", " that separated it from the
        // previous entry.
        if (e.startsWith(','))
            e = e.mid(1).trimmed();
        // The first entry written gets a single space after '[', the rest get ", ", and " }"
        // restores the removed brace.
        reversed += (i == entries.size() - 1 ? " " : ", ") + e + " }";
    }
    reversed += " ]";
    root.write(Nmea2File, reversed);
    Outpu_Channels_Setup setup;
    // Whatever the order in the file, the channel's types come back in vocabulary order.
    EXPECT_EQ(setup.getChannel(QStringLiteral("Nmea_2"))->getMsgsTypes(), Default_Channels_config::typeList);
    // Entries in another order are still a valid set, so the file is not rewritten.
    EXPECT_EQ(root.read(Nmea2File), reversed); // taken as it is, not rewritten
}

// ---------------------------------------------------------------------------------------
// The two-entry lists

struct ListFileRow
{
    // Test name of the row.
    const char* name;
    QByteArray bauds;
    QByteArray decimals;
    // Expected rates of the two serial channels after construction.
    int nmea1Baud, nmea2Baud;
    // Expected two-decimals flags of the two serial channels.
    bool nmea1Two, nmea2Two;
    // Expected rates-file bytes afterwards; empty means the written bytes stay as they were.
    QByteArray baudsAfter;    // empty: unchanged
    // Expected decimals-file bytes afterwards; empty means they stay as they were.
    QByteArray decimalsAfter; // empty: unchanged
};

class ListFiles : public OutputChannels, public ::testing::WithParamInterface<ListFileRow>
{
};

TEST_P(ListFiles, TakenByPositionCompletedOrReplaced)
{
    const ListFileRow& row = GetParam();
    // Both list files are always written here, unlike the LAN rows, where an empty value means no
    // file.
    root.write(BaudsFile, row.bauds);
    root.write(DecimalsFile, row.decimals);
    Outpu_Channels_Setup setup;
    EXPECT_EQ(setup.getChannelBaudRate(QStringLiteral("Nmea_1")), row.nmea1Baud);
    EXPECT_EQ(setup.getChannelBaudRate(QStringLiteral("Nmea_2")), row.nmea2Baud);
    EXPECT_EQ(setup.getChannelUseTwoDecimals(QStringLiteral("Nmea_1")), row.nmea1Two);
    EXPECT_EQ(setup.getChannelUseTwoDecimals(QStringLiteral("Nmea_2")), row.nmea2Two);
    // An empty expected value means the file must still hold exactly what the row wrote.
    EXPECT_EQ(root.read(BaudsFile), row.baudsAfter.isEmpty() ? row.bauds : row.baudsAfter);
    EXPECT_EQ(root.read(DecimalsFile), row.decimalsAfter.isEmpty() ? row.decimals : row.decimalsAfter);
}

// Entries are taken by position: a missing second entry is completed and written back, a third
// entry is ignored with the file kept, an unsupported rate such as 9600 becomes 4800 and is
// written back, and empty arrays or bad JSON give the defaults.
INSTANTIATE_TEST_SUITE_P(
    Files, ListFiles,
    ::testing::Values(
        ListFileRow{"empty_arrays_give_defaults", "[  ]", "[  ]", 4800, 4800, false, false, BaudsDefaults,
                    DecimalsDefaults},
        ListFileRow{
            "two_entries_taken",
            R"([ { "channelBaud" : 38400, "channelName" : "Nmea_1" }, { "channelBaud" : 115200, "channelName" : "Nmea_2" } ])",
            R"([ { "channelName" : "Nmea_1", "useTwoDecimals" : true }, { "channelName" : "Nmea_2", "useTwoDecimals" : false } ])",
            38400,
            115200,
            true,
            false,
            {},
            {}},
        ListFileRow{
            "one_entry_completed_with_the_second_default",
            R"([ { "channelBaud" : 38400, "channelName" : "Nmea_1" } ])",
            R"([ { "channelName" : "Nmea_1", "useTwoDecimals" : true } ])", 38400, 4800, true, false,
            R"([ { "channelBaud" : 38400, "channelName" : "Nmea_1" }, { "channelBaud" : 4800, "channelName" : "Nmea_2" } ])",
            R"([ { "channelName" : "Nmea_1", "useTwoDecimals" : true }, { "channelName" : "Nmea_2", "useTwoDecimals" : false } ])"},
        ListFileRow{
            "three_entries_first_two_taken",
            R"([ { "channelBaud" : 115200, "channelName" : "Nmea_1" }, { "channelBaud" : 38400, "channelName" : "Nmea_2" }, { "channelBaud" : 4800, "channelName" : "LAN" } ])",
            R"([ { "channelName" : "Nmea_1", "useTwoDecimals" : false }, { "channelName" : "Nmea_2", "useTwoDecimals" : true }, { "channelName" : "LAN", "useTwoDecimals" : false } ])",
            115200,
            38400,
            false,
            true,
            {},
            {}},
        ListFileRow{
            "unsupported_rate_replaced_by_4800",
            R"([ { "channelBaud" : 9600, "channelName" : "Nmea_1" }, { "channelBaud" : 38400, "channelName" : "Nmea_2" } ])",
            DecimalsDefaults,
            4800,
            38400,
            false,
            false,
            R"([ { "channelBaud" : 4800, "channelName" : "Nmea_1" }, { "channelBaud" : 38400, "channelName" : "Nmea_2" } ])",
            {}},
        ListFileRow{"not_json_gives_defaults", "[ {", "{ }", 4800, 4800, false, false, BaudsDefaults,
                    DecimalsDefaults}),
    rowName<ListFileRow>);

// Test name, file content, the alarm types expected on the first serial channel and on LAN, and
// whether the file ends up replaced by the factory set.
struct AlarmFileRow
{
    const char* name;
    QByteArray file;
    const char* nmea1;
    const char* lan;
    bool replaced;
};

class AlarmTypesFileRows : public OutputChannels, public ::testing::WithParamInterface<AlarmFileRow>
{
};

TEST_P(AlarmTypesFileRows, TakenOnlyWithEveryChannelOnce)
{
    const AlarmFileRow& row = GetParam();
    // Only the alarm-types file is written; every other file comes from the first start.
    root.write(AlarmTypesFile, row.file);
    Outpu_Channels_Setup setup;
    EXPECT_EQ(setup.getChannelAlarmMsgType(QStringLiteral("Nmea_1")), QLatin1String(row.nmea1));
    EXPECT_EQ(setup.getChannelAlarmMsgType(QStringLiteral("LAN")), QLatin1String(row.lan));
    // The file either stays byte for byte as written or holds exactly the factory set, never a
    // mix.
    EXPECT_EQ(root.read(AlarmTypesFile), row.replaced ? AlarmTypesDefaults : row.file);
}

// UDPM is read as LAN and the file is kept; two entries, a value other than ON or OFF, or a
// channel named twice each replace the whole file with the factory set.
INSTANTIATE_TEST_SUITE_P(
    Files, AlarmTypesFileRows,
    ::testing::Values(AlarmFileRow{"older_network_name_read_as_lan",
                                   R"([ { "channelAlarmMessageType" : "OFF", "channelName" : "Nmea_1" }, )"
                                   R"({ "channelAlarmMessageType" : "ON", "channelName" : "Nmea_2" }, )"
                                   R"({ "channelAlarmMessageType" : "OFF", "channelName" : "UDPM" } ])",
                                   "OFF", "OFF", false},
                      AlarmFileRow{"two_entries_replaced",
                                   R"([ { "channelAlarmMessageType" : "OFF", "channelName" : "Nmea_1" }, )"
                                   R"({ "channelAlarmMessageType" : "OFF", "channelName" : "Nmea_2" } ])",
                                   "ON", "ON", true},
                      AlarmFileRow{"unknown_value_replaced",
                                   R"([ { "channelAlarmMessageType" : "MAYBE", "channelName" : "Nmea_1" }, )"
                                   R"({ "channelAlarmMessageType" : "ON", "channelName" : "Nmea_2" }, )"
                                   R"({ "channelAlarmMessageType" : "OFF", "channelName" : "LAN" } ])",
                                   "ON", "ON", true},
                      AlarmFileRow{"channel_twice_replaced",
                                   R"([ { "channelAlarmMessageType" : "OFF", "channelName" : "Nmea_1" }, )"
                                   R"({ "channelAlarmMessageType" : "OFF", "channelName" : "Nmea_1" }, )"
                                   R"({ "channelAlarmMessageType" : "OFF", "channelName" : "LAN" } ])",
                                   "ON", "ON", true}),
    rowName<AlarmFileRow>);

TEST_F(OutputChannels, AlertTypeOfTheOlderNetworkNameIsStoredUnderLan)
{
    // The entry's constructor itself turns the older network name into LAN.
    EXPECT_EQ(NMEA_Alarm_Message_Type_S(QStringLiteral("UDPM"), QStringLiteral("OFF")).getChannelName(),
              QStringLiteral("LAN"));
    Outpu_Channels_Setup setup;
    // The setter accepts the older name and stores the value under LAN.
    ASSERT_TRUE(setup.setChannelAlarmMsgType(QStringLiteral("UDPM"), QStringLiteral("OFF")));
    EXPECT_EQ(setup.getChannelAlarmMsgType(QStringLiteral("LAN")), QStringLiteral("OFF"));
    // Only the LAN entry changes from ON to OFF, and it is written under the name LAN.
    EXPECT_EQ(root.read(AlarmTypesFile),
              QByteArray(AlarmTypesDefaults)
                  .replace(R"("ON", "channelName" : "LAN")", R"("OFF", "channelName" : "LAN")"));
    // Values are matched case-sensitively, so lowercase "on" is refused.
    EXPECT_FALSE(setup.setChannelAlarmMsgType(QStringLiteral("LAN"), QStringLiteral("on")));
    EXPECT_FALSE(setup.setChannelAlarmMsgType(QStringLiteral("Nmea_3"), QStringLiteral("ON")));
    // For a channel it does not know, the getter answers "OFF".
    EXPECT_EQ(setup.getChannelAlarmMsgType(QStringLiteral("Nmea_3")), QStringLiteral("OFF"));
}

// ---------------------------------------------------------------------------------------
// The channel-setup command built

struct BuiltRow
{
    const char* name;
    // Optional change applied to the fresh setup before the command is built; nullptr keeps the
    // first-start state.
    std::function<void(Outpu_Channels_Setup&)> change;
    const char* channel;
    // Expected parameters; empty also means that no message may be built.
    QList<int> parameters;
};

class CommandBuilt : public OutputChannels, public ::testing::WithParamInterface<BuiltRow>
{
};

TEST_P(CommandBuilt, CarriesTheChannelsSwitchableTypes)
{
    const BuiltRow& row = GetParam();
    Outpu_Channels_Setup setup;
    if (row.change)
        row.change(setup);
    const QString channel = QLatin1String(row.channel);
    EXPECT_EQ(setup.getChannelSetupParameters(channel), row.parameters);
    // The test takes ownership of the returned message and deletes it.
    std::unique_ptr<MsgICM> message(setup.getChannelSetupMessage(channel));
    // An unknown channel gives both an empty parameter list and a null message.
    if (row.parameters.isEmpty()) {
        EXPECT_EQ(message, nullptr);
        return;
    }
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->commandID, 15);
    // The message carries the same list that getChannelSetupParameters returned.
    EXPECT_EQ(message->msgParameters, row.parameters);
}

// Serial channels carry pairs for types 0 to 3 and LAN for 0 to 3 and 8 to 11; in the changed row,
// 38400 sets the rate, OFF gives 1 in the alarm field, two decimals give 1, and VLW (type 1) gives
// the pair 1, 0; UDPM is not a channel and gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandBuilt,
    ::testing::Values(
        BuiltRow{"nmea_1_defaults_four_pairs", nullptr, "Nmea_1", {0, 4800, 0, 0, 0, 1, 1, 1, 2, 1, 3, 1}},
        BuiltRow{"nmea_2_defaults_four_pairs", nullptr, "Nmea_2", {1, 4800, 0, 0, 0, 1, 1, 1, 2, 1, 3, 1}},
        BuiltRow{"lan_defaults_eight_pairs", nullptr, "LAN", {2, 4800, 0, 0, 0, 1, 1,  1, 2,  1,
                                                              3, 1,    8, 0, 9, 0, 10, 0, 11, 1}},
        BuiltRow{"nmea_1_changed",
                 [](Outpu_Channels_Setup& s) {
                     s.setChannelBaudRate(QStringLiteral("Nmea_1"), 38400);
                     s.setChannelAlarmMsgType(QStringLiteral("Nmea_1"), QStringLiteral("OFF"));
                     s.setChannelUseTwoDecimals(QStringLiteral("Nmea_1"), true);
                     // setEnabled takes the channel first and the type second.
                     s.setEnabled(QStringLiteral("Nmea_1"), QStringLiteral("VLW"), false);
                 },
                 "Nmea_1",
                 {0, 38400, 1, 1, 0, 1, 1, 0, 2, 1, 3, 1}},
        BuiltRow{"lan_carries_the_second_channels_rate_and_decimals",
                 [](Outpu_Channels_Setup& s) {
                     // The second serial channel's rate and decimals show up in the LAN command,
                     // while the first serial channel's new rate must not.
                     s.setChannelBaudRate(QStringLiteral("Nmea_2"), 115200);
                     s.setChannelUseTwoDecimals(QStringLiteral("Nmea_2"), true);
                     s.setChannelBaudRate(QStringLiteral("Nmea_1"), 38400);
                 },
                 "LAN",
                 {2, 115200, 0, 1, 0, 1, 1, 1, 2, 1, 3, 1, 8, 0, 9, 0, 10, 0, 11, 1}},
        BuiltRow{"unknown_channel_gives_nothing", nullptr, "UDPM", {}}),
    rowName<BuiltRow>);

// ---------------------------------------------------------------------------------------
// The channel-setup command applied

struct AppliedRow
{
    // Test name of the row.
    const char* name;
    // The command passed to setChannel.
    QList<int> command;
    const char* channel;
    // Pairs come back sorted by type index, with each flag read as 0 or 1.
    QList<int> after; // the command built afterwards
    // Whether the addressed channel's received flag is expected to be set.
    bool received;
};

class CommandApplied : public OutputChannels, public ::testing::WithParamInterface<AppliedRow>
{
};

TEST_P(CommandApplied, StoresEveryPartAndMarksTheChannel)
{
    const AppliedRow& row = GetParam();
    Outpu_Channels_Setup setup;
    // Every row is valid, so each must be applied whole.
    EXPECT_EQ(setup.setChannel(row.command), Outpu_Channels_Setup::CHANNEL_APPLIED);
    const QString channel = QLatin1String(row.channel);
    EXPECT_EQ(setup.getChannelSetupParameters(channel), row.after);
    // The command marks only the addressed channel as received.
    EXPECT_TRUE(setup.getSetupReceivedFlag(channel));
    // One channel's command is not enough for the no-argument flag; the DPT test below sees it
    // true only after all three channels were sent one.
    EXPECT_FALSE(setup.getSetupReceivedFlag());

    Outpu_Channels_Setup restarted; // everything was written
    EXPECT_EQ(restarted.getChannelSetupParameters(channel), row.after);
    // The received flag is not stored; a restart starts with it false even though the settings
    // were written.
    EXPECT_FALSE(restarted.getSetupReceivedFlag(channel));
}

// Any nonzero flag counts as on (7, -1 and 5 become 1); pairs may come in any order; a LAN
// command's rate and decimals fields are ignored, so the rate 0 there is harmless while the alarm
// type is stored; pairs for types that are not switchable, such as 4 and 12, are skipped without
// refusing the command.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandApplied,
    ::testing::Values(AppliedRow{"nmea_1_everything_changed",
                                 {0, 115200, 1, 1, 0, 0, 1, 1, 2, 0, 3, 1},
                                 "Nmea_1",
                                 {0, 115200, 1, 1, 0, 0, 1, 1, 2, 0, 3, 1},
                                 true},
                      AppliedRow{"nonzero_flags_count_as_on",
                                 {1, 38400, 0, 7, 0, -1, 1, 0, 2, 5, 3, 0},
                                 "Nmea_2",
                                 {1, 38400, 0, 1, 0, 1, 1, 0, 2, 1, 3, 0},
                                 true},
                      AppliedRow{"pairs_in_any_order",
                                 {1, 4800, 0, 0, 3, 0, 2, 0, 1, 0, 0, 0},
                                 "Nmea_2",
                                 {1, 4800, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0},
                                 true},
                      AppliedRow{"lan_rate_and_decimals_belong_to_nmea_2",
                                 {2, 0, 1, 1, 0, 1, 1, 1, 2, 1, 3, 1, 8, 1, 9, 1, 10, 1, 11, 0},
                                 "LAN",
                                 {2, 4800, 1, 0, 0, 1, 1, 1, 2, 1, 3, 1, 8, 1, 9, 1, 10, 1, 11, 0},
                                 true},
                      AppliedRow{"a_type_not_switchable_is_passed_over",
                                 {0, 4800, 0, 0, 0, 1, 1, 1, 2, 1, 3, 1, 4, 0, 12, 0},
                                 "Nmea_1",
                                 {0, 4800, 0, 0, 0, 1, 1, 1, 2, 1, 3, 1},
                                 true}),
    rowName<AppliedRow>);

TEST_F(OutputChannels, DptCannotBeSwitchedOffByACommand)
{
    Outpu_Channels_Setup setup;
    // Each channel's own built command is replayed with a DPT-off pair appended.
    for (const QString& channel : Default_Channels_config::channelList) {
        QList<int> command = setup.getChannelSetupParameters(channel);
        // mid(4) skips the four header values, so only the pairs are searched; their flags are 0
        // or 1 and cannot be mistaken for the type index 4.
        EXPECT_FALSE(command.mid(4).contains(4)) << channel.toStdString(); // DPT is type 4: never offered
        command << 4 << 0;
        // The extra DPT pair does not refuse the command; it is passed over.
        EXPECT_EQ(setup.setChannel(command), Outpu_Channels_Setup::CHANNEL_APPLIED);
        // DPT is enabled but not allowed, so it stays enabled.
        EXPECT_TRUE(setup.isEnabled(QStringLiteral("DPT"), channel));
    }
    // Only now, after a command for every channel, is the no-argument received flag true.
    EXPECT_TRUE(setup.getSetupReceivedFlag());
}

struct RefusedRow
{
    // Test name of the row.
    const char* name;
    QList<int> command;
    // The specific reason that setChannel must return.
    Outpu_Channels_Setup::SetChannelResult result;
};

class CommandRefused : public OutputChannels, public ::testing::WithParamInterface<RefusedRow>
{
};

TEST_P(CommandRefused, NothingIsAppliedOrSignalled)
{
    const RefusedRow& row = GetParam();
    Outpu_Channels_Setup setup;
    // Snapshot taken after the first start, so that any later write would show up as a difference.
    const QMap<QString, QByteArray> before = files();
    // The spy is attached before the call, so any baud signal the refused command sends would be
    // counted.
    QSignalSpy bauds(&setup, &Outpu_Channels_Setup::sigChannelBaudChanged);

    EXPECT_EQ(setup.setChannel(row.command), row.result);
    // A refused command writes nothing, not even the parts that were valid.
    EXPECT_EQ(files(), before);
    EXPECT_EQ(bauds.count(), 0);
    for (const QString& channel : Default_Channels_config::channelList)
        EXPECT_FALSE(setup.getSetupReceivedFlag(channel));
    // Every refusal logs a line with this prefix as the most recent log entry.
    EXPECT_TRUE(lastLogLine().startsWith(QStringLiteral("Channel setup command refused: ")))
        << lastLogLine().toStdString();
}

// A serial command needs 4 header values plus 4 pairs (12 values) and LAN needs 4 plus 8 pairs
// (20); a trailing type without its flag is odd, NMEA_NA_INT marks an empty field, channel must be
// 0 to 2, alarm type 0 or 1, type index 0 to 13; one bad pair, even the last, refuses the whole
// command, and 9600 or 0 is refused as a serial rate.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandRefused,
    ::testing::Values(RefusedRow{"empty", {}, Outpu_Channels_Setup::CHANNEL_TOO_SHORT},
                      RefusedRow{"three_values", {0, 38400, 1}, Outpu_Channels_Setup::CHANNEL_TOO_SHORT},
                      RefusedRow{"pairs_missing",
                                 {0, 38400, 1, 1, 0, 0, 1, 0, 2, 0},
                                 Outpu_Channels_Setup::CHANNEL_TOO_SHORT},
                      RefusedRow{"lan_with_the_serial_pairs_only",
                                 {2, 4800, 1, 0, 0, 0, 1, 0, 2, 0, 3, 0},
                                 Outpu_Channels_Setup::CHANNEL_TOO_SHORT},
                      RefusedRow{"type_without_its_flag",
                                 {0, 38400, 1, 1, 0, 0, 1, 0, 2, 0, 3, 0, 5},
                                 Outpu_Channels_Setup::CHANNEL_ODD_PAIRS},
                      RefusedRow{"empty_field",
                                 {0, 38400, 1, 1, 0, 0, 1, NMEA_NA_INT, 2, 0, 3, 0},
                                 Outpu_Channels_Setup::CHANNEL_MISSING_VALUE},
                      RefusedRow{"channel_index_3",
                                 {3, 38400, 1, 1, 0, 0, 1, 0, 2, 0, 3, 0},
                                 Outpu_Channels_Setup::CHANNEL_BAD_CHANNEL},
                      RefusedRow{"channel_index_negative",
                                 {-1, 38400, 1, 1, 0, 0, 1, 0, 2, 0, 3, 0},
                                 Outpu_Channels_Setup::CHANNEL_BAD_CHANNEL},
                      RefusedRow{"alert_type_index_2",
                                 {0, 38400, 2, 1, 0, 0, 1, 0, 2, 0, 3, 0},
                                 Outpu_Channels_Setup::CHANNEL_BAD_ALARM_TYPE},
                      RefusedRow{"sentence_type_index_14",
                                 {0, 38400, 1, 1, 0, 0, 1, 0, 2, 0, 14, 0},
                                 Outpu_Channels_Setup::CHANNEL_BAD_SENTENCE_TYPE},
                      RefusedRow{"sentence_type_index_negative_in_the_last_pair",
                                 {0, 38400, 1, 1, 0, 0, 1, 0, 2, 0, 3, 0, -3, 1},
                                 Outpu_Channels_Setup::CHANNEL_BAD_SENTENCE_TYPE},
                      RefusedRow{"rate_9600",
                                 {0, 9600, 1, 1, 0, 0, 1, 0, 2, 0, 3, 0},
                                 Outpu_Channels_Setup::CHANNEL_BAD_BAUD},
                      RefusedRow{"rate_0_on_nmea_2",
                                 {1, 0, 1, 1, 0, 0, 1, 0, 2, 0, 3, 0},
                                 Outpu_Channels_Setup::CHANNEL_BAD_BAUD}),
    rowName<RefusedRow>);

// ---------------------------------------------------------------------------------------
// Baud rates, defaults, decimals

TEST_F(OutputChannels, AChangedRateIsSignalledWithTheChannelName)
{
    // Only a real rate change on a serial channel sends sigChannelBaudChanged, carrying the
    // channel name and the new rate.
    Outpu_Channels_Setup setup;
    QSignalSpy bauds(&setup, &Outpu_Channels_Setup::sigChannelBaudChanged);

    // The second serial channel moves from 4800 to 38400, so exactly one signal is expected.
    EXPECT_EQ(setup.setChannel({1, 38400, 0, 0, 0, 1, 1, 1, 2, 1, 3, 1}),
              Outpu_Channels_Setup::CHANNEL_APPLIED);
    ASSERT_EQ(bauds.count(), 1);
    EXPECT_EQ(bauds.at(0).at(0).toString(), QStringLiteral("Nmea_2"));
    EXPECT_EQ(bauds.at(0).at(1).toInt(), 38400);
    // The stored channel object holds the new rate, not only the signal.
    EXPECT_EQ(setup.getChannel(QStringLiteral("Nmea_2"))->getChannelBaudRate(), 38400);

    // The same rate again, the network channel, and a refused rate: no port to reopen.
    EXPECT_EQ(setup.setChannel({1, 38400, 0, 0, 0, 1, 1, 1, 2, 1, 3, 1}),
              Outpu_Channels_Setup::CHANNEL_APPLIED);
    // Setting a rate on LAN reports success but sends no signal.
    EXPECT_TRUE(setup.setChannelBaudRate(QStringLiteral("LAN"), 115200));
    // 9600 is refused, so the first serial channel keeps its 4800 and nothing is signalled.
    EXPECT_FALSE(setup.setChannelBaudRate(QStringLiteral("Nmea_1"), 9600));
    EXPECT_EQ(bauds.count(), 1);
    EXPECT_EQ(setup.getChannelBaudRate(QStringLiteral("Nmea_1")), 4800);

    // Restoring the defaults signals only the channel whose rate actually changes, here the second
    // serial channel going back to 4800.
    setup.getDefaults();
    ASSERT_EQ(bauds.count(), 2);
    EXPECT_EQ(bauds.at(1).at(0).toString(), QStringLiteral("Nmea_2"));
    EXPECT_EQ(bauds.at(1).at(1).toInt(), 4800);
}

TEST_F(OutputChannels, DefaultsRestoreSetsRatesAndAlertTypesButKeepTheDecimals)
{
    // Each kind of setting is changed once so that the restore can be checked on each.
    Outpu_Channels_Setup setup;
    setup.setEnabled(QStringLiteral("LAN"), QStringLiteral("VBW"), false);
    setup.setEnabled(QStringLiteral("Nmea_1"), QStringLiteral("ROT"), true);
    setup.setChannelBaudRate(QStringLiteral("Nmea_1"), 115200);
    setup.setChannelAlarmMsgType(QStringLiteral("Nmea_2"), QStringLiteral("OFF"));
    setup.setChannelUseTwoDecimals(QStringLiteral("Nmea_2"), true);

    // The restore rewrites the channel, rate and alarm-type files with the factory bytes but
    // leaves the decimals as they are.
    setup.getDefaults();
    EXPECT_EQ(root.read(Nmea1File), SerialDefaults);
    EXPECT_EQ(root.read(LanFile), LanDefaults);
    EXPECT_EQ(root.read(BaudsFile), BaudsDefaults);
    EXPECT_EQ(root.read(AlarmTypesFile), AlarmTypesDefaults);
    // The two-decimals flag set before the restore survives it.
    EXPECT_TRUE(setup.getChannelUseTwoDecimals(QStringLiteral("Nmea_2")));
}

TEST_F(OutputChannels, OutputAssemblyTakesTheDecimalsOfEachChannel)
{
    Outpu_Channels_Setup setup;
    setup.setChannelUseTwoDecimals(QStringLiteral("Nmea_1"), true);
    // The number of decimals is 2 when the channel's flag is set and 1 otherwise.
    EXPECT_EQ(setup.getChannelNumberOfDecimals(QStringLiteral("Nmea_1")), 2);
    EXPECT_EQ(setup.getChannelNumberOfDecimals(QStringLiteral("Nmea_2")), 1);
    setup.setChannelUseTwoDecimals(QStringLiteral("LAN"), true); // no entry of its own: nothing changes
    EXPECT_EQ(setup.getChannelNumberOfDecimals(QStringLiteral("Nmea_2")), 1);
    // Only the first serial channel's entry changed in the written decimals file.
    EXPECT_EQ(root.read(DecimalsFile),
              QByteArray(DecimalsDefaults)
                  .replace(R"("Nmea_1", "useTwoDecimals" : false)", R"("Nmea_1", "useTwoDecimals" : true)"));
}

TEST_F(OutputChannels, AvailableListsAndUnknownNames)
{
    Outpu_Channels_Setup setup;
    // DLI is allowed on LAN, so switching it on is stored.
    setup.setEnabled(QStringLiteral("LAN"), QStringLiteral("DLI"), true);
    // Only the allowed types are listed, in vocabulary order.
    EXPECT_EQ(setup.getAvailableMsgsTypes(QStringLiteral("LAN")),
              (QStringList{"VBW", "VLW", "MTW", "VHW", "DLR", "DLI", "DLM", "DATR"}));
    // The enabled list is aligned with the available types: DLI now true, DLR and DLM still false.
    EXPECT_EQ(setup.getAvailableMsgsEnabled(QStringLiteral("LAN")),
              (QList<bool>{true, true, true, true, false, true, false, true}));
    // The overload taking a channel index gives the same list as 1 and 0.
    EXPECT_EQ(setup.getAvailableMsgsEnabled(2), (QList<int>{1, 1, 1, 1, 0, 1, 0, 1}));
    // Index 3 has no channel and gives an empty list, as does an unknown name.
    EXPECT_TRUE(setup.getAvailableMsgsEnabled(3).isEmpty());
    EXPECT_TRUE(setup.getAvailableMsgsTypes(QStringLiteral("Nmea_9")).isEmpty());

    // Snapshot before changing an unknown channel.
    const QMap<QString, QByteArray> before = files();
    setup.setEnabled(QStringLiteral("Nmea_9"), QStringLiteral("VBW"), false);
    // Changing an unknown channel writes nothing and gives no channel object.
    EXPECT_EQ(files(), before);
    EXPECT_EQ(setup.getChannel(QStringLiteral("Nmea_9")), nullptr);
}

TEST_F(OutputChannels, NamedCopiesAreSavedAndLoadedWhole)
{
    // The channel and rate changes make the saved copy differ from the defaults.
    Outpu_Channels_Setup setup;
    setup.setEnabled(QStringLiteral("Nmea_1"), QStringLiteral("VBW"), false);
    setup.setChannelBaudRate(QStringLiteral("Nmea_1"), 38400);
    // The suffix is added to each file's name inside saved_configs.
    ASSERT_TRUE(setup.saveToFile(QStringLiteral("_a")));
    EXPECT_TRUE(root.exists(QStringLiteral("/opt/setup_files/saved_configs/Nmea_1_channel_setup_a")));

    setup.getDefaults();
    // The spy is attached after the defaults restore, so only the load's own signals are counted.
    QSignalSpy bauds(&setup, &Outpu_Channels_Setup::sigChannelBaudChanged);
    // Loading brings back both the disabled VBW and the 38400 rate, and the rate change sends one
    // signal.
    ASSERT_TRUE(setup.loadFromFile(QStringLiteral("_a")));
    EXPECT_FALSE(setup.isEnabled(QStringLiteral("VBW"), QStringLiteral("Nmea_1")));
    EXPECT_EQ(setup.getChannelBaudRate(QStringLiteral("Nmea_1")), 38400);
    EXPECT_EQ(bauds.count(), 1);

    // One copy missing: nothing of the others is taken.
    setup.getDefaults();
    // The saved LAN copy is replaced by a 13-entry set, which is not a usable set.
    root.write(QStringLiteral("/opt/setup_files/saved_configs/LAN_channel_setup_a"), thirteenEntries());
    // One unusable copy makes the whole load fail.
    EXPECT_FALSE(setup.loadFromFile(QStringLiteral("_a")));
    // The first serial channel's valid copy was not taken either; VBW stays as the defaults left
    // it.
    EXPECT_TRUE(setup.isEnabled(QStringLiteral("VBW"), QStringLiteral("Nmea_1")));
    // A suffix that contains slashes and ".." is refused.
    EXPECT_FALSE(setup.loadFromFile(QStringLiteral("/../../x")));
}
