// The display-unit emulator on a real multicast group, against a plain socket that plays the
// unit: pairing, acknowledgements and the program's scripts and exit codes. Each test runs in
// a network namespace of its own whose loop-back carries multicast; without multicast the
// tests skip themselves.
#include "clock.h"
#include "crc8.h"
#include "displaycommand.h"
#include "displayemulator.h"
#include "eventloop.h"
#include "multicastlink.h"
#include "udpmulticastcreator.h"
#include "verbatimsentence.h"

#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QVariant>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The group and port that the unit peer, the in-process emulator and the started program all
// share; UnitPeer binds with ShareAddress and ReuseAddressHint so that several sockets can bind
// this port at once.
const QHostAddress NAVD(QStringLiteral("239.192.0.4"));
constexpr quint16 NAVD_PORT = 60004;
// Identities of their own: should the tests ever run outside a private namespace, a unit or
// display of another test run on the host does not answer for them.
const QString DISPLAY = QStringLiteral("II0417");
// UnitPeer::read answers only datagrams containing "d:VD0417" and signs its answers "s:VD0417", so
// this value and those literals have to change together.
const QString UNIT = QStringLiteral("VD0417");
// Generous bounds on a busy machine; a passing test never waits them out.
constexpr int ANSWER_MS = 10'000;

// Builds a datagram the way the unit sends one: the fixed six-byte header, then "\" + parameters +
// "*" + their CRC8 + "\", then the body with its own checksum. For parameters "s:VD0417,n:001" the
// tag block is "\s:VD0417,n:001*" followed by the CRC8 of exactly those fourteen characters.
QByteArray unitDatagram(const QString& parameters, const QString& body)
{
    // The explicit length of 5 takes just the letters, and the NUL byte is appended separately on
    // the next line.
    QByteArray out("UdPbC", 5);
    out.append('\0');
    out += (QLatin1Char('\\') + parameters + QLatin1Char('*') + CRC8::calculateChecksum(parameters) +
            QLatin1Char('\\') + VerbatimSentence::withChecksum(body))
               .toLatin1();
    return out;
}

// The unit, as far as these tests need it: it confirms connection requests (without a
// destination, as the unit does) and answers a configuration request with an alert-limits
// record. It hears everything on the group, itself included.
class UnitPeer
{
public:
    // Returns false if binding or joining fails; SetUp treats that like missing multicast and
    // skips the test.
    bool open()
    {
        if (!m_socket.bind(QHostAddress::AnyIPv4, NAVD_PORT,
                           QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint) ||
            !m_socket.joinMulticastGroup(NAVD))
            return false;
        // Loop-back is switched on so that the peer hears its own datagrams, which multicastWorks
        // depends on and which also means m_received holds the peer's own answers.
        m_socket.setSocketOption(QAbstractSocket::MulticastLoopbackOption, QVariant(1));
        // read runs from the event loop, so datagrams are only collected while processUntil is
        // running.
        QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_socket, [this] { read(); });
        return true;
    }

    // Whether a datagram sent to the group comes back: multicast works here.
    bool multicastWorks()
    {
        // The probe is sent before any emulator or link exists, so no test sees it.
        send(QByteArray("probe"));
        // processUntil is given up to 2000 ms for the probe to be recorded in m_received.
        return processUntil([this] { return m_received.contains(QByteArray("probe")); }, 2000);
    }

    void send(const QByteArray& datagram) { m_socket.writeDatagram(datagram, NAVD, NAVD_PORT); }

    // Searches every datagram heard so far, the peer's own sends included, for the text as a
    // substring; nothing is ever removed from m_received.
    bool heard(const char* text) const
    {
        for (const QByteArray& d : m_received)
            if (d.contains(text))
                return true;
        return false;
    }

    // Set to false to make the peer stay silent while it goes on recording what it hears.
    bool answers = true;

private:
    void read()
    {
        // Drains every pending datagram in one call, because a single readyRead can stand for
        // several datagrams.
        while (m_socket.hasPendingDatagrams()) {
            const QByteArray d = m_socket.receiveDatagram().data();
            m_received.append(d);
            // Skipping anything without the destination tag keeps the peer from answering its own
            // answers, which carry only s: and n:.
            if (!answers || !d.contains("d:VD0417"))
                continue;
            // A connection request is confirmed with a fixed address, and the answer carries no d:
            // tag. The sequence number is ++m_counter modulo 1000, padded to three digits, so the
            // first answer is n:001, the second n:002, and the thousandth wraps to n:000.
            if (d.contains("$PTRVIDM,0,1,Request,1.0.14.5,"))
                send(unitDatagram(
                    QStringLiteral("s:VD0417,n:%1").arg(++m_counter % 1000, 3, 10, QLatin1Char('0')),
                    QStringLiteral("$PTRVIDM,0,1,Confirm,1.0.14.5,02:00:00:00:00:99")));
            // The "*" after 19 ties the match to a request that ends at field 19. The answer is
            // the alert-limits record with 1500 and 1600 in it.
            if (d.contains("$PTRVICM,0,19*"))
                send(unitDatagram(
                    QStringLiteral("s:VD0417,n:%1").arg(++m_counter % 1000, 3, 10, QLatin1Char('0')),
                    QStringLiteral("$PTRVICM,0,12,1500,0,1600,0,0,0,0,0")));
        }
    }

    QUdpSocket m_socket;
    QList<QByteArray> m_received;
    int m_counter = 0;
};

class DisplayOnNetwork : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test built on this fixture, including the program tests, is skipped rather than
        // failed when the probe does not come back.
        if (!m_unit.open() || !m_unit.multicastWorks())
            GTEST_SKIP() << "no multicast here (run through scripts/netns-run.sh)";
    }
    // Resets UdpMulticastCreator's source setting to an empty value, so that a test does not leave
    // one behind for the next test.
    void TearDown() override { UdpMulticastCreator::setSourceSfiSource({}); }

    UnitPeer m_unit;
};

TEST_F(DisplayOnNetwork, PairsAndAcknowledgesWithoutHearingItself)
{
    DisplayEmulator::Settings identity;
    identity.ownSfi = DISPLAY;
    identity.unitSfi = UNIT;
    // The emulator only knows the identities, so it must be given a sender before it executes
    // anything.
    DisplayEmulator emulator(identity);
    MulticastLink link;
    MulticastLink::Settings settings;
    // Loop-back makes the link receive its own datagrams; the test checks that these are counted
    // as echoes and never reach the emulator as input.
    settings.loopback = true;
    QString error;
    ASSERT_TRUE(link.open(settings, &error)) << qPrintable(error);
    emulator.setSender([&link](const QByteArray& d, QString* why) { return link.send(d, why); });
    QObject::connect(&link, &MulticastLink::sigDatagram, &emulator, &DisplayEmulator::slotDatagramReceived);
    QList<DisplayTrace::Entry> received;
    // Only received entries are kept; sent entries go through the same signal and are dropped
    // here.
    QObject::connect(&emulator, &DisplayEmulator::sigEntry, &emulator, [&](const DisplayTrace::Entry& e) {
        if (!e.sent)
            received.append(e);
    });

    // Pairing completes only after the peer's Confirm arrives, so the next line has to wait for
    // it.
    ASSERT_TRUE(emulator.execute(DisplayCommand::parse(QStringLiteral("pair"))).ok);
    ASSERT_TRUE(
        processUntil([&] { return emulator.pairing() == DisplayEmulator::Pairing::Paired; }, ANSWER_MS));
    ASSERT_TRUE(emulator.execute(DisplayCommand::parse(QStringLiteral("icm 19"))).ok);
    // The emulator acknowledges the record; the peer hearing that acknowledgement shows that the
    // record arrived and was processed.
    ASSERT_TRUE(processUntil([&] { return m_unit.heard("$PTRVIDM,0,0,0,ICM12*"); }, ANSWER_MS));
    // The emulator's own datagrams carry its identity as the source and the unit as the
    // destination.
    EXPECT_TRUE(m_unit.heard("\\s:II0417,d:VD0417,n:"));

    // Its own three datagrams came back through loop-back and were recognised.
    ASSERT_TRUE(processUntil([&] { return link.ownEchoes() >= 3; }, ANSWER_MS));
    // Its own echoes carry s:II0417, so none of them may appear among the received entries.
    for (const DisplayTrace::Entry& e : received)
        EXPECT_FALSE(e.tags.contains(QLatin1String("s:II0417"))) << qPrintable(DisplayTrace::matchText(e));
    // Exactly two: the peer's Confirm and the ICM 12 record. The probe was sent before the link
    // opened, and the echoes are filtered out.
    EXPECT_EQ(received.size(), 2) << "the confirmation and the record";
}

// The program itself, started with a script; the unit peer runs in this process.
class DisplayProgram : public DisplayOnNetwork
{
protected:
    // Runs the emulator with the script and the extra arguments; false when it does not end.
    bool runScript(const QString& script, const QStringList& extra = {})
    {
        // A missing temporary directory or a failed write reports false, the same as a run that
        // never ends.
        if (!m_dir.isValid())
            return false;
        QFile file(m_dir.filePath(QStringLiteral("run.script")));
        if (!file.open(QIODevice::WriteOnly) || file.write(script.toUtf8()) < 0)
            return false;
        file.close();
        // DISPLAY_EMULATOR_PATH comes from the build as a macro. The fixed arguments give the
        // program loop-back and the same identities the peer expects, and the extra arguments are
        // appended last.
        m_process.setProgram(QStringLiteral(DISPLAY_EMULATOR_PATH));
        m_process.setArguments(QStringList{QStringLiteral("--loopback"), QStringLiteral("--script"),
                                           file.fileName(), QStringLiteral("--exit-after"),
                                           QStringLiteral("30"), QStringLiteral("--sfi"), DISPLAY,
                                           QStringLiteral("--unit"), UNIT} +
                               extra);
        m_process.start();
        // Waits up to 40'000 ms for the process to stop; if it is still running, the result is
        // false and TearDown kills it.
        const bool ended = processUntil([this] { return m_process.state() == QProcess::NotRunning; }, 40'000);
        // Both streams are read only once the process has stopped, so they hold everything it
        // wrote.
        m_out = QString::fromUtf8(m_process.readAllStandardOutput());
        m_err = QString::fromUtf8(m_process.readAllStandardError());
        return ended;
    }
    void TearDown() override
    {
        // Kills a program that runs past the wait and waits for it to finish, so QProcess is not
        // destroyed while its process is still running.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
        DisplayOnNetwork::TearDown();
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_out;
    QString m_err;
};

TEST_F(DisplayProgram, ScriptThatGetsItsAnswersEndsWithZero)
{
    // Each expect carries 10 as its limit. The quit at the end is what ends the run normally,
    // before the --exit-after limit.
    ASSERT_TRUE(runScript(QStringLiteral("pair\n"
                                         "expect IDM,0,1,Confirm 10\n"
                                         "icm 19\n"
                                         "expect ICM,0,12,1500 10\n"
                                         "quit\n")));
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process.exitCode(), 0) << qPrintable(m_err);
    // The program's first outgoing datagram is numbered n:000 and carries its own address in the
    // Request, not the 02:00:00:00:00:99 the peer confirms with.
    EXPECT_TRUE(m_out.contains(
        QLatin1String(" -> s:II0417,d:VD0417,n:000 $PTRVIDM,0,1,Request,1.0.14.5,02:00:00:00:00:01*")))
        << qPrintable(m_out);
    EXPECT_TRUE(m_out.contains(QLatin1String("# paired with VD0417"))) << qPrintable(m_out);
    // n:002 because the Confirm was the peer's first answer (n:001) and this record is its second.
    EXPECT_TRUE(m_out.contains(QLatin1String(" <- s:VD0417,n:002 $PTRVICM,0,12,1500,"))) << qPrintable(m_out);
    EXPECT_TRUE(m_out.contains(QLatin1String("$PTRVIDM,0,0,0,ICM12*"))) << qPrintable(m_out);
    // The acknowledgement appearing in the program's output is not enough; this checks that it
    // also reached the group.
    ASSERT_TRUE(processUntil([this] { return m_unit.heard("$PTRVIDM,0,0,0,ICM12*"); }, ANSWER_MS));
}

TEST_F(DisplayProgram, ExpectThatTimesOutEndsWithOne)
{
    // With the peer silent, the Confirm never comes and the 0.2 limit of the expect runs out.
    m_unit.answers = false;
    ASSERT_TRUE(runScript(QStringLiteral("pair\nexpect IDM,0,1,Confirm 0.2\nicm 19\n")));
    // Exit code 1 marks a script failure, in contrast to 2 for refused usage in
    // DisplayProgramUsage.
    EXPECT_EQ(m_process.exitCode(), 1);
    EXPECT_TRUE(m_err.contains(QLatin1String("script line 2 (expect IDM,0,1,Confirm 0.2): expect timed out")))
        << qPrintable(m_err);
    EXPECT_FALSE(m_out.contains(QLatin1String("$PTRVICM,0,19*"))) << "the script stopped at the failure";
}

TEST_F(DisplayProgram, JsonTraceHasOneObjectALine)
{
    ASSERT_TRUE(runScript(QStringLiteral("pair\nexpect Confirm 10\nquit\n"), {QStringLiteral("--json")}));
    EXPECT_EQ(m_process.exitCode(), 0) << qPrintable(m_err);
    // Empty pieces are dropped, so a trailing newline does not count as a line.
    const QStringList lines = m_out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // At least three lines must appear, each of which the loop below checks for braces at both
    // ends.
    ASSERT_GE(lines.size(), 3);
    for (const QString& l : lines)
        EXPECT_TRUE(l.startsWith(QLatin1Char('{')) && l.endsWith(QLatin1Char('}'))) << qPrintable(l);
    EXPECT_TRUE(m_out.contains(QLatin1String("\"dir\":\"out\""))) << qPrintable(m_out);
    // "source" holds the sender taken from the s: tag of the peer's Confirm.
    EXPECT_TRUE(m_out.contains(QLatin1String("\"source\":\"VD0417\""))) << qPrintable(m_out);
}

// A row for a run that must be refused. name becomes the test name, script is written to the
// script file, arguments are appended after the fixed ones, and error is a substring expected in
// stderr.
struct UsageCase
{
    const char* name;
    const char* script;
    QStringList arguments;
    const char* error;
};

// Makes gtest print a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.name;
}

// The first row is refused for the script's content and names its line; the others are refused for
// a command-line argument while the script itself is valid.
const UsageCase USAGE[] = {
    {"bad_script_line", "pair\nexpect (\n", {}, "line 2: bad regular expression"},
    {"unknown_group",
     "quit\n",
     {QStringLiteral("--group"), QStringLiteral("NOPE")},
     "\"NOPE\" is not a group"},
    {"bad_sfi", "quit\n", {QStringLiteral("--sfi"), QStringLiteral("II01")}, "is not an SFI"},
    {"bad_mac", "quit\n", {QStringLiteral("--mac"), QStringLiteral("02:00")}, "is not a MAC address"},
    {"bad_heartbeat", "quit\n", {QStringLiteral("--heartbeat"), QStringLiteral("-3")}, "--heartbeat takes"},
};

class DisplayProgramUsage : public DisplayProgram, public ::testing::WithParamInterface<UsageCase>
{
};

TEST_P(DisplayProgramUsage, IsRefusedWithExitCodeTwo)
{
    const UsageCase& c = GetParam();
    // runScript must still report true, since a refused run has to end on its own.
    ASSERT_TRUE(runScript(QString::fromLatin1(c.script), c.arguments));
    EXPECT_EQ(m_process.exitCode(), 2);
    EXPECT_TRUE(m_err.contains(QLatin1String(c.error))) << qPrintable(m_err);
}

// The lambda turns each row's name into the test name, which is why the names use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(DisplayEmulator, DisplayProgramUsage, ::testing::ValuesIn(USAGE),
                         [](const ::testing::TestParamInfo<UsageCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
