// Golden captures: every <name>.log here runs through the real main handler on driven time, and
// its transcript must equal <name>.chk. SPEEDLOG_UPDATE_CAPTURES=1 rebuilds the transcripts; a
// commit that changes one says why.
#include "capturerun.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Returns one name per *.log file in CAPTURE_DIR, without the four-character suffix: "a-b.log"
// gives "a-b". With no such file the list is empty, so the suite instantiates no test.
std::vector<std::string> captureNames()
{
    std::vector<std::string> names;
    for (const QString& file :
         QDir(QStringLiteral(CAPTURE_DIR)).entryList({QStringLiteral("*.log")}, QDir::Files))
        names.push_back(file.chopped(4).toStdString());
    return names;
}

// Tries to bind a socket and join a multicast group on the interface "lo". When this fails the
// test skips its capture instead of running it.
bool multicastOnLoopback()
{
    QUdpSocket probe;
    return probe.bind(QHostAddress::AnyIPv4, 0) &&
           probe.joinMulticastGroup(QHostAddress(QStringLiteral("239.192.0.4")),
                                    QNetworkInterface::interfaceFromName(QStringLiteral("lo")));
}

class CaptureTest : public ::testing::TestWithParam<std::string>
{
};

TEST_P(CaptureTest, TranscriptMatches)
{
    if (!multicastOnLoopback())
        GTEST_SKIP() << "no multicast on loopback here; run through scripts/netns-run.sh";
    const QString base = QStringLiteral(CAPTURE_DIR "/") + QString::fromStdString(GetParam());
    const captures::CaptureResult result = captures::runCapture(base + QStringLiteral(".log"));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Lines are joined with line feeds, a final one is added, and the result is Latin-1. The
    // update branch writes exactly these bytes.
    const QByteArray produced = result.transcript.join(QLatin1Char('\n')).toLatin1() + '\n';
    QFile golden(base + QStringLiteral(".chk"));
    // With SPEEDLOG_UPDATE_CAPTURES=1 the transcript overwrites the .chk file, and the test passes
    // without any comparison.
    if (qEnvironmentVariableIntValue("SPEEDLOG_UPDATE_CAPTURES") == 1) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly | QIODevice::Truncate));
        golden.write(produced);
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "no transcript " << base.toStdString() << ".chk";
    // SkipEmptyParts drops the final line feed and any blank line, so neither counts as a
    // transcript line.
    const QStringList expected =
        QString::fromLatin1(golden.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Only the lines both lists have are compared, and the test stops at the first mismatch with
    // its 1-based number. A missing or extra tail shows up only in the length check.
    const qsizetype common = std::min(expected.size(), result.transcript.size());
    for (qsizetype i = 0; i < common; ++i)
        ASSERT_EQ(result.transcript.at(i).toStdString(), expected.at(i).toStdString())
            << "transcript line " << i + 1;
    EXPECT_EQ(result.transcript.size(), expected.size()) << "transcript lengths differ";
}

// Each '-' in a capture name becomes '_', because googletest accepts only letters, digits and
// underscores in parameter names.
INSTANTIATE_TEST_SUITE_P(Captures, CaptureTest, ::testing::ValuesIn(captureNames()),
                         [](const ::testing::TestParamInfo<std::string>& row) {
                             std::string name = row.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
