// The unit's identity: source and destination identifiers, the values pushed to the
// sentences, and readers on other threads.
#include "ip_handler.h"
#include "msgvhw.h"
#include "rows.h"
#include "sandboxnetinterfacesource.h"
#include "sandboxroot.h"
#include "sentencesettings.h"
#include "systemconfiguration.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {
// SystemConfiguration is static and shared by every test, so it is reset both before and after
// each one to keep values from leaking between tests.
class Identity : public ::testing::Test
{
protected:
    void SetUp() override { SystemConfiguration::reset(); }
    void TearDown() override { SystemConfiguration::reset(); }
};
} // namespace

// After a reset the unit is an MX_44 with local ID VD0101. The talker is its first two characters,
// the source id 101 comes from the digits after them, and source and destination both read VD0101.
TEST_F(Identity, FirstStartValues)
{
    EXPECT_EQ(SystemConfiguration::getSystemType(), QStringLiteral("MX_44"));
    EXPECT_EQ(SystemConfiguration::getLocalID(), QStringLiteral("VD0101"));
    EXPECT_EQ(SystemConfiguration::getSourceTalker(), QStringLiteral("VD"));
    EXPECT_EQ(SystemConfiguration::getSourceId(), 101);
    EXPECT_EQ(SystemConfiguration::getSystemId(), 101);
    EXPECT_EQ(SystemConfiguration::getSource(), QStringLiteral("VD0101"));
    EXPECT_EQ(SystemConfiguration::getDestination(), QStringLiteral("VD0101"));
    EXPECT_EQ(SystemConfiguration::getNumberOfDecimals(), 2);
}

// localId is stored in either the display record or the main unit record, depending on systemType.
struct SourceRow
{
    const char* name;
    const char* systemType;
    const char* localId; // the record of that kind of unit
    const char* talker;
    int id;
    const char* source;
};

class IdentitySource : public Identity, public ::testing::WithParamInterface<SourceRow>
{
};

TEST_P(IdentitySource, FromTheLocalIdentifier)
{
    const SourceRow& row = GetParam();
    SystemConfiguration::setSystemType(QString::fromLatin1(row.systemType));
    // The display type reads its own local-ID record and every other type reads the main unit's
    // record, so the type is set before the ID.
    if (QString::fromLatin1(row.systemType) == SystemConfiguration::DisplayUnitType)
        SystemConfiguration::setDisplayLocalID(QString::fromLatin1(row.localId));
    else
        SystemConfiguration::setMainUnitLocalID(QString::fromLatin1(row.localId));
    EXPECT_EQ(SystemConfiguration::getSourceTalker(), QString::fromLatin1(row.talker));
    EXPECT_EQ(SystemConfiguration::getSourceId(), row.id);
    EXPECT_EQ(SystemConfiguration::getSource(), QString::fromLatin1(row.source));
}

// The digits after the talker are padded to four, as in VD12 becoming VD0012, and five digits are
// kept. 70000 does not fit in 16 bits, so it yields 0. A missing number or letters also give 0,
// which shows as VD0000. MX_45 has no identity, giving an empty talker and "0000".
INSTANTIATE_TEST_SUITE_P(
    Rows, IdentitySource,
    ::testing::Values(SourceRow{"four_digits_unchanged", "MX_44", "AS0101", "AS", 101, "AS0101"},
                      SourceRow{"short_number_padded", "MX_44", "VD12", "VD", 12, "VD0012"},
                      SourceRow{"one_digit", "MX_44", "VD1", "VD", 1, "VD0001"},
                      SourceRow{"five_digits_kept", "MX_44", "VD12345", "VD", 12345, "VD12345"},
                      SourceRow{"beyond_16_bits_is_zero", "MX_44", "VD70000", "VD", 0, "VD0000"},
                      SourceRow{"no_number_is_zero", "MX_44", "VD", "VD", 0, "VD0000"},
                      SourceRow{"letters_are_no_number", "MX_44", "VDab", "VD", 0, "VD0000"},
                      SourceRow{"display_uses_its_record", "VP_K200", "II0102", "II", 102, "II0102"},
                      SourceRow{"other_unit_has_no_identity", "MX_45", "VD0101", "", 0, "0000"}),
    rowName<SourceRow>);

// pairedId is padded the same way as the local ID; an empty ID still yields "0000".
struct DestinationRow
{
    const char* name;
    const char* pairedId;
    const char* destination;
};

class IdentityDestination : public Identity, public ::testing::WithParamInterface<DestinationRow>
{
};

TEST_P(IdentityDestination, FromThePairedIdentifier)
{
    SystemConfiguration::setPairedID(QString::fromLatin1(GetParam().pairedId));
    EXPECT_EQ(SystemConfiguration::getDestination(), QString::fromLatin1(GetParam().destination));
}

INSTANTIATE_TEST_SUITE_P(Rows, IdentityDestination,
                         ::testing::Values(DestinationRow{"one_digit_padded", "VD1", "VD0001"},
                                           DestinationRow{"two_digits_padded", "VD12", "VD0012"},
                                           DestinationRow{"four_digits_unchanged", "VD0101", "VD0101"},
                                           DestinationRow{"longer_kept_whole", "VD12345", "VD12345"},
                                           DestinationRow{"talker_only", "VD", "VD0000"},
                                           DestinationRow{"empty", "", "0000"}),
                         rowName<DestinationRow>);

// A new local ID must reach SentenceSettings, whose talker starts every output sentence, so MsgVHW
// begins with "$AB".
TEST_F(Identity, LocalIdentifierReachesOutputSentences)
{
    SystemConfiguration::setMainUnitLocalID(QStringLiteral("AB0101"));
    EXPECT_EQ(SentenceSettings::sourceTalker(), QStringLiteral("AB"));
    MsgVHW sentence(45.0f, QStringLiteral("T"), 43.0f, QStringLiteral("M"), 5.0f, QStringLiteral("N"), 9.26f,
                    QStringLiteral("K"));
    EXPECT_TRUE(sentence.getMsgBuffer().startsWith(QStringLiteral("$ABVHW,45.0,T,43.0,M,5.00,N,9.26,K*")))
        << sentence.getMsgBuffer().toStdString();
}

// With one decimal the speeds 5.0 and 9.26 print as "5.0" and "9.3". The headings keep one decimal
// either way, so the setting only affects the speed fields here.
TEST_F(Identity, DecimalsReachOutputSentences)
{
    EXPECT_TRUE(SystemConfiguration::setNumberOfDecimals(1));
    EXPECT_EQ(SentenceSettings::numberOfDecimals(), 1);
    MsgVHW sentence(45.0f, QStringLiteral("T"), 43.0f, QStringLiteral("M"), 5.0f, QStringLiteral("N"), 9.26f,
                    QStringLiteral("K"));
    EXPECT_TRUE(sentence.getMsgBuffer().startsWith(QStringLiteral("$VDVHW,45.0,T,43.0,M,5.0,N,9.3,K*")))
        << sentence.getMsgBuffer().toStdString();
}

struct DecimalsRow
{
    const char* name;
    int decimals;
    bool accepted;
};

class IdentityDecimals : public Identity, public ::testing::WithParamInterface<DecimalsRow>
{
};

// A refused value leaves the default 2 in both SystemConfiguration and SentenceSettings.
TEST_P(IdentityDecimals, OneOrTwo)
{
    EXPECT_EQ(SystemConfiguration::setNumberOfDecimals(GetParam().decimals), GetParam().accepted);
    const int expected = GetParam().accepted ? GetParam().decimals : 2;
    EXPECT_EQ(SystemConfiguration::getNumberOfDecimals(), expected);
    EXPECT_EQ(SentenceSettings::numberOfDecimals(), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, IdentityDecimals,
                         ::testing::Values(DecimalsRow{"one", 1, true}, DecimalsRow{"two", 2, true},
                                           DecimalsRow{"zero_refused", 0, false},
                                           DecimalsRow{"three_refused", 3, false},
                                           DecimalsRow{"negative_refused", -1, false}),
                         rowName<DecimalsRow>);

TEST_F(Identity, SystemTypeChoosesTheTalkerOfTheSentences)
{
    SystemConfiguration::setSystemType(QStringLiteral("VP_K200"));
    EXPECT_EQ(SentenceSettings::sourceTalker(), QStringLiteral("II"));
    // A unit without an identity leaves the sentences with the talker they had.
    SystemConfiguration::setSystemType(QStringLiteral("other"));
    EXPECT_EQ(SentenceSettings::sourceTalker(), QStringLiteral("II"));
    SystemConfiguration::setSystemType(QStringLiteral("MX_44"));
    EXPECT_EQ(SentenceSettings::sourceTalker(), QStringLiteral("VD"));
}

// Two readers poll the source and the talker while the main thread cycles through three IDs. A
// value outside the valid set would mean a read caught a half-written identifier. Each value is
// checked on its own, so a source and a talker taken from different writes are not flagged.
TEST_F(Identity, ReadersOnOtherThreadsSeeWholeIdentifiers)
{
    const QStringList valid{QStringLiteral("VD0101"), QStringLiteral("AB0202"), QStringLiteral("XY12345")};
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::atomic<int> reads{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 2; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const QString source = SystemConfiguration::getSource();
                const QString talker = SentenceSettings::sourceTalker();
                if (!valid.contains(source) ||
                    (talker != QLatin1String("VD") && talker != QLatin1String("AB") &&
                     talker != QLatin1String("XY")))
                    bad.fetch_add(1);
                reads.fetch_add(1);
            }
        });
    }
    // Changes go on until the readers have looked many times.
    for (qsizetype i = 0; reads.load() < 20000; ++i)
        SystemConfiguration::setMainUnitLocalID(valid[i % valid.size()]);
    // The stop flag is set only after at least 20000 reads have been counted, and the join ensures
    // all reader writes to bad are finished before it is read.
    stop.store(true);
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(bad.load(), 0);
}

// The sandbox file describes eth0. After IP_handler is switched to the sandbox interface source
// and rescans its interfaces, getIp is expected to report that interface's address.
TEST(IdentityIp, AddressOfTheUnitsInterface)
{
    SandboxRoot root;
    root.write(
        QStringLiteral("/sim/net.json"),
        R"({ "eth0": { "address": "172.16.1.77", "netmask": "255.255.255.0", "mac": "00:1E:C0:12:34:56" } })");
    IP_handler::setInterfaceSource(std::make_unique<SandboxNetInterfaceSource>());
    IP_handler::getInstance()->readIterfaces();
    EXPECT_EQ(SystemConfiguration::getIp(), QStringLiteral("172.16.1.77"));
}
