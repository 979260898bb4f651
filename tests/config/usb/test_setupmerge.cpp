// The text merge of imported setup records: what is taken, what is kept, and what refuses
// an import. Rows use the unit's own file layout ({ "name" : value, ... }).
#include "levelonesetupfile.h"
#include "plainsetupfile.h"
#include "setupfilesparser.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// In each case, file is the setup file's name, passed through to mergeSetupTexts; the rows show it
// picks record or list handling. An expected of nullptr means the merge must refuse, with reason
// as a substring of the refusal text. reason is unused when a merge is accepted.
struct MergeRow
{
    const char* name;
    const char* file;
    const char* current;
    const char* incoming;
    bool overwriteSerial;
    const char* expected; // nullptr: refused
    const char* reason;   // part of the refusal's reason
};

// gtest prints only the row name in failure messages, instead of the struct's raw bytes.
void PrintTo(const MergeRow& row, std::ostream* os)
{
    *os << row.name;
}

// Keys are in alphabetical order with " : " and ", " separators. Accepted results keep this unit
// layout whatever the imported text's layout.
const char* const Rv2 = R"({ "averagingTime" : 20, "outputParams" : "SOG + STW", "vesselMaxSpeed" : 22 })";
const char* const Mx44 = R"({ "serialNumber" : 12345, "unitName" : "Main Unit" })";
const char* const Vp = R"({ "serialNumber" : 99999, "systemInStandby" : true, "unitName" : "Display" })";
const char* const Channel =
    R"([ { "allowed" : true, "enabled" : true, "msgType" : "VBW" }, { "allowed" : true, "enabled" : true, "msgType" : "VLW" } ])";

class SetupMerge : public ::testing::TestWithParam<MergeRow>
{
};

TEST_P(SetupMerge, GivesTheMergedTextOrRefuses)
{
    const MergeRow& row = GetParam();
    QString reason;
    const std::optional<QString> merged =
        SetupFilesParser::mergeSetupTexts(QString::fromUtf8(row.file), QString::fromUtf8(row.current),
                                          QString::fromUtf8(row.incoming), row.overwriteSerial, &reason);
    if (!row.expected) {
        // On a refusal, any text that was produced is printed to show what slipped through.
        EXPECT_FALSE(merged.has_value()) << merged.value_or(QString()).toStdString();
        EXPECT_TRUE(reason.contains(QString::fromUtf8(row.reason))) << reason.toStdString();
        return;
    }
    ASSERT_TRUE(merged.has_value()) << reason.toStdString();
    EXPECT_EQ(merged->toStdString(), std::string(row.expected));
    // Every accepted merge must also parse as JSON, not merely match text.
    EXPECT_FALSE(QJsonDocument::fromJson(merged->toUtf8()).isNull());
}

// The unit file sets the field set and order. Unknown imported keys such as newKey are dropped.
// serialNumber is taken only with overwriteSerial. Permission also turns systemInStandby from true
// to false when the import omits it. Commas, colons and braces inside quotes do not split fields.
// List entries pair by msgType or auxName, and unmatched imported entries (XDR) are dropped.
// Refusals cover bad JSON, a wrong shape, nested values, wrong types and a broken unit file.
INSTANTIATE_TEST_SUITE_P(
    Rows, SetupMerge,
    ::testing::Values(
        MergeRow{"imported_value_replaces_the_units", "rv2_setup", Rv2, R"({ "vesselMaxSpeed" : 30 })", false,
                 R"({ "averagingTime" : 20, "outputParams" : "SOG + STW", "vesselMaxSpeed" : 30 })", ""},
        MergeRow{"extra_imported_field_is_not_added", "rv2_setup", Rv2,
                 R"({ "vesselMaxSpeed" : 30, "newKey" : 1, "averagingTime" : 25 })", false,
                 R"({ "averagingTime" : 25, "outputParams" : "SOG + STW", "vesselMaxSpeed" : 30 })", ""},
        MergeRow{"same_record_changes_nothing", "rv2_setup", Rv2, Rv2, true, Rv2, ""},
        MergeRow{"other_layout_still_pairs_fields", "rv2_setup", Rv2,
                 "{\n    \"vesselMaxSpeed\": 30,\n    \"outputParams\": \"SAT LOG\"\n}\n", false,
                 R"({ "averagingTime" : 20, "outputParams" : "SAT LOG", "vesselMaxSpeed" : 30 })", ""},
        MergeRow{"serial_number_kept_without_permission", "mx44_setup", Mx44,
                 R"({ "serialNumber" : 55555, "unitName" : "Bridge" })", false,
                 R"({ "serialNumber" : 12345, "unitName" : "Bridge" })", ""},
        MergeRow{"serial_number_taken_with_permission", "mx44_setup", Mx44,
                 R"({ "serialNumber" : 55555, "unitName" : "Bridge" })", true,
                 R"({ "serialNumber" : 55555, "unitName" : "Bridge" })", ""},
        MergeRow{"permission_clears_standby_unless_imported", "vp_k_200_setup", Vp,
                 R"({ "unitName" : "Aft" })", true,
                 R"({ "serialNumber" : 99999, "systemInStandby" : false, "unitName" : "Aft" })", ""},
        MergeRow{"comma_colon_and_brace_inside_a_text", "mx44_setup", Mx44,
                 R"({ "unitName" : "Deck 2, aft: {A}" })", false,
                 R"({ "serialNumber" : 12345, "unitName" : "Deck 2, aft: {A}" })", ""},
        MergeRow{
            "channel_list_updates_only_the_paired_sentence", "Nmea_1_channel_setup", Channel,
            R"([ { "msgType" : "VBW", "enabled" : false }, { "msgType" : "XDR", "enabled" : false } ])",
            false,
            R"([ { "allowed" : true, "enabled" : false, "msgType" : "VBW" }, { "allowed" : true, "enabled" : true, "msgType" : "VLW" } ])",
            ""},
        MergeRow{"aux_table_pairs_by_aux_name", "mx44_aux_setup",
                 R"([ { "auxName" : "Aux1", "pinNumber" : 20 }, { "auxName" : "Aux2", "pinNumber" : 16 } ])",
                 R"([ { "auxName" : "Aux2", "pinNumber" : 99 } ])", false,
                 R"([ { "auxName" : "Aux1", "pinNumber" : 20 }, { "auxName" : "Aux2", "pinNumber" : 99 } ])",
                 ""},
        MergeRow{"broken_json_is_refused", "rv2_setup", Rv2, R"({ "vesselMaxSpeed" : 30, )", false, nullptr,
                 "imported file: not valid JSON"},
        MergeRow{"list_where_a_record_belongs_is_refused", "rv2_setup", Rv2, Channel, false, nullptr,
                 "a record expected"},
        MergeRow{"record_where_a_list_belongs_is_refused", "LAN_channel_setup", Channel, Rv2, false, nullptr,
                 "a list of records expected"},
        MergeRow{"nested_value_is_refused", "rv2_setup", Rv2, R"({ "vesselMaxSpeed" : { "knots" : 30 } })",
                 false, nullptr, "not a plain value"},
        MergeRow{"text_where_a_number_belongs_is_refused", "rv2_setup", Rv2,
                 R"({ "vesselMaxSpeed" : "fast" })", false, nullptr, "vesselMaxSpeed must be a number"},
        MergeRow{"broken_unit_file_is_not_merged", "rv2_setup", "{ \"vesselMaxSpeed\" : 2", Rv2, false,
                 nullptr, "unit's file"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PlainSetupFile, KeepsNamesWithTheirQuotesAndBlanksAndRebuildsTheText)
{
    // "bad piece" has no colon, so it is not a field and the length is 2. The comma inside "x,y"
    // does not split the value.
    const QString text = QStringLiteral(R"({ "a" : 1, "b" : "x,y", "bad piece" })");
    const PlainSetupFile file(text);
    ASSERT_EQ(file.getSetupLength(), 2);
    // Names and values keep their quotes and surrounding blanks, so lookups must use the quoted
    // name.
    EXPECT_EQ(file.getName(0), QStringLiteral(" \"a\" "));
    EXPECT_EQ(file.getValue(QStringLiteral("\"b\"")), QStringLiteral(" \"x,y\""));
    EXPECT_EQ(file.getIndex(QStringLiteral("missing")), -1);
    // The rebuilt text drops the bad piece together with the blank that preceded the closing
    // brace.
    EXPECT_EQ(file.getSetupString(), QStringLiteral(R"({ "a" : 1, "b" : "x,y"})"));
}

TEST(LevelOneSetupFile, RebuildsAnUnchangedListByteForByte)
{
    const QString text = QString::fromUtf8(Channel);
    // The list splits into one sub-setup per record. Rebuilding it unchanged must give back the
    // exact input text.
    const LevelOneSetupFile file(text);
    EXPECT_EQ(file.subSetups.size(), 2);
    EXPECT_EQ(file.getSetupString(), text);
}

} // namespace
