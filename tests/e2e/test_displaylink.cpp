// The real unit and the real display emulator on two network hosts joined by a virtual
// cable (each in a network namespace of its own, multicast loop-back off as on the board):
// pairing, the address filter, configuration commands answered on the network, relayed
// sentences re-sent until acknowledged and given up after five seconds.
#include "crc8.h"
#include "eventloop.h"
#include "nmeamessage.h"
#include "pseudoterminal.h"
#include "unitroot.h"

#include <QFile>
#include <QNetworkInterface>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace {
using unitroot::readFile;

// One datagram of one line, as the emulator's raw command writes it.
QString rawLine(const QString& tags, const QString& sentenceBody)
{
    const QString line = QStringLiteral("\\%1*%2\\").arg(tags, CRC8::calculateChecksum(tags)) +
                         NmeaMessage::addCrcToMsgBuffer(sentenceBody);
    QString escaped = line;
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n"));
    return QStringLiteral("raw UdPbC\\x00") + escaped;
}

class DisplayLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        unitNs = qEnvironmentVariable("SPEEDLOG_NS_UNIT");
        displayNs = qEnvironmentVariable("SPEEDLOG_NS_DISPLAY");
        // Without two hosts both sides share a namespace of their own with loop-back on.
        loopback = (unitNs.isEmpty() || displayNs.isEmpty()) &&
                   qEnvironmentVariableIntValue("SPEEDLOG_NET_LOOPBACK") == 1 && onlyLoopbackInterfaces();
        if (!loopback && (unitNs.isEmpty() || displayNs.isEmpty()))
            GTEST_SKIP() << "no network namespaces here (needs iproute2 and unshare)";
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(unitroot::prepareNormalStart(root.path()));
        for (int n = 0; n < 4; ++n) {
            ASSERT_TRUE(ports[n].open());
            ASSERT_TRUE(ports[n].link(root.path() + QStringLiteral("/dev/ttyS%1").arg(n)));
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("platform.logger.debug=true"));
        unit.setProcessEnvironment(env);
        unit.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&unit, &QProcess::readyRead, [this] { unitOut += unit.readAll(); });
        QStringList args{QStringLiteral("--root"), root.path(), QStringLiteral("--sim-board")};
        if (loopback)
            args << QStringLiteral("--net-loopback");
        start(unit, unitNs, QStringLiteral(UNIT_BINARY), args);
        ASSERT_TRUE(unit.waitForStarted(5000));
        ASSERT_TRUE(processUntil([&] { return unitOut.contains("/dev/ttyS0"); }, 10000))
            << unitOut.constData();
    }

    void TearDown() override
    {
        for (QProcess* p : displays) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(2000);
            }
            delete p;
        }
        if (unit.state() != QProcess::NotRunning) {
            unit.terminate();
            if (!unit.waitForFinished(5000))
                unit.kill();
        }
    }

    // Starts a display emulator in the display host with the script; returns its index.
    int startDisplay(const QString& sfi, const QString& mac, const QStringList& script, int exitAfterS = 40)
    {
        const QString path = root.path() + QStringLiteral("/%1.script").arg(sfi);
        unitroot::writeFile(path, script.join(QLatin1Char('\n')).toUtf8() + '\n');
        auto* p = new QProcess;
        p->setProcessChannelMode(QProcess::MergedChannels);
        const int index = static_cast<int>(displays.size());
        displays.push_back(p);
        outputs.push_back({});
        QObject::connect(p, &QProcess::readyRead, [this, p, index] { outputs[index] += p->readAll(); });
        QStringList args{QStringLiteral("--unit"),       QStringLiteral("VD0101"),
                         QStringLiteral("--sfi"),        sfi,
                         QStringLiteral("--mac"),        mac,
                         QStringLiteral("--script"),     path,
                         QStringLiteral("--exit-after"), QString::number(exitAfterS)};
        if (loopback)
            args << QStringLiteral("--loopback");
        start(*p, displayNs, QStringLiteral(DISPLAY_BINARY), args);
        EXPECT_TRUE(p->waitForStarted(5000));
        return index;
    }

    bool finished(int index, int timeoutMs = 45000)
    {
        return processUntil([&] { return displays[index]->state() == QProcess::NotRunning; }, timeoutMs);
    }

    QString setupFile(const char* name) const
    {
        return root.path() + QStringLiteral("/opt/setup_files/") + QLatin1String(name);
    }

    // In the namespace given, or here when there is none.
    static void start(QProcess& process, const QString& ns, const QString& program, const QStringList& args)
    {
        if (ns.isEmpty())
            process.start(program, args);
        else
            process.start(QStringLiteral("ip"),
                          QStringList{QStringLiteral("netns"), QStringLiteral("exec"), ns, program} + args);
    }

    static bool onlyLoopbackInterfaces()
    {
        const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
        return std::all_of(all.cbegin(), all.cend(), [](const QNetworkInterface& i) {
            return i.flags().testFlag(QNetworkInterface::IsLoopBack);
        });
    }

    QString unitNs;
    QString displayNs;
    bool loopback = false;
    QTemporaryDir root;
    std::array<PseudoTerminal, 4> ports;
    QProcess unit;
    QByteArray unitOut;
    std::vector<QProcess*> displays;
    std::vector<QByteArray> outputs;
};

TEST_F(DisplayLink, ConfigurationCommandsAreStoredAndAnsweredOnTheNetwork)
{
    const int d = startDisplay(
        QStringLiteral("II0001"), QStringLiteral("02:00:00:00:00:01"),
        {QStringLiteral("pair"), QStringLiteral("expect \\$PTRVIDM,0,1,Confirm 10"),
         // Alert limits: STW high 15.00 kn, low 0, SOG high 16.00 kn, low 0.
         QStringLiteral("icm 12 1500 0 1600 0 0 0 0 0"), QStringLiteral("expect \\$PTRVIDM,0,0,0,ICM12\\* 5"),
         QStringLiteral("expect \\$PTRVICM,0,12,1500,0,1600,0, 5"),
         // Vessel and sensor setup, all 21 values.
         QStringLiteral("icm 11 35 255 2000 102 500000 30 12 1 0 0 4 1 25 0 0 0 0 1 0 0 3"),
         QStringLiteral("expect \\$PTRVIDM,0,0,0,ICM11\\* 5"),
         QStringLiteral("expect \\$PTRVICM,0,11,35,255, 5"),
         // The unit's names.
         QStringLiteral("idm 10 Bridge OFF ON"), QStringLiteral("expect \\$PTRVIDM,0,10,Bridge,OFF,ON\\* 5"),
         // A group is acknowledged once, with the full types of all its sentences.
         QStringLiteral("group $PTRVICM,0,12,1500,0,1600,0,0,0,0,0;$HEHDT,12.5,T"),
         QStringLiteral("expect \\$PTRVIDM,0,0,1,ICM12HDT\\* 5"), QStringLiteral("quit")});
    ASSERT_TRUE(finished(d)) << outputs[d].constData();
    EXPECT_EQ(displays[d]->exitCode(), 0) << outputs[d].constData() << unitOut.constData();
    EXPECT_TRUE(readFile(setupFile("alarm_limits_setup")).contains("\"stwHighLimit\" : 15"));
    EXPECT_TRUE(readFile(setupFile("alarm_limits_setup")).contains("\"sogHighLimit\" : 16"));
    EXPECT_TRUE(readFile(setupFile("rv2_setup")).contains("\"vesselLength\" : 200"));
    EXPECT_TRUE(readFile(setupFile("mx44_setup")).contains("\"unitName\" : \"Bridge\""));
    // The display acknowledged the unit's answers.
    EXPECT_TRUE(outputs[d].contains("$PTRVIDM,0,0,0,ICM12*")) << outputs[d].constData();
}

TEST_F(DisplayLink, PairingRulesAndTheAddressFilter)
{
    const int d = startDisplay(
        QStringLiteral("II0001"), QStringLiteral("02:00:00:00:00:01"),
        {QStringLiteral("idm 1 Request 1.0.0.1 02:00:00:00:00:01"),
         QStringLiteral("expect \\$PTRVIDM,0,1,Deny 10"), QStringLiteral("pair"),
         QStringLiteral("expect \\$PTRVIDM,0,1,Confirm 10"),
         QStringLiteral("idm 1 Request 1.0.14.5 02:00:00:00:00:02"),
         QStringLiteral("expect \\$PTRVIDM,0,1,Deny 10"), QStringLiteral("pair"),
         QStringLiteral("expect \\$PTRVIDM,0,1,Confirm 10"),
         // Addressed to another unit: ignored, so it neither changes the names nor is answered.
         rawLine(QStringLiteral("s:II0001,d:VD0999,n:101"), QStringLiteral("PTRVIDM,0,10,Other,OFF,ON")),
         // Unaddressed from a configured display: ignored outside standby.
         rawLine(QStringLiteral("s:II0001,n:102"), QStringLiteral("PTRVIDM,0,10,Unaddressed,OFF,ON")),
         // Unaddressed from an unconfigured device that is not paired: refused; once it has
         // paired: taken.
         rawLine(QStringLiteral("s:TV1111,n:103"), QStringLiteral("PTRVIDM,0,10,Unpaired,OFF,ON")),
         rawLine(QStringLiteral("s:TV1111,d:VD0101,n:104"),
                 QStringLiteral("PTRVIDM,0,1,Request,1.0.14.5,02:00:00:00:00:09")),
         QStringLiteral("expect \\$PTRVIDM,0,1,Confirm 10"),
         rawLine(QStringLiteral("s:TV1111,n:105"), QStringLiteral("PTRVIDM,0,10,Fresh,OFF,ON")),
         QStringLiteral("expect \\$PTRVIDM,0,10,Fresh,OFF,ON\\* 5"), QStringLiteral("quit")});
    ASSERT_TRUE(finished(d)) << outputs[d].constData();
    EXPECT_EQ(displays[d]->exitCode(), 0) << outputs[d].constData() << unitOut.constData();
    // Only the datagram of the unconfigured device was answered.
    for (const QByteArray& line : outputs[d].split('\n')) {
        if (line.contains(" <- ")) {
            EXPECT_FALSE(line.contains("IDM,0,10,Other") || line.contains("IDM,0,10,Unaddressed") ||
                         line.contains("IDM,0,10,Unpaired"))
                << line.constData();
        }
    }
    EXPECT_TRUE(readFile(setupFile("mx44_setup")).contains("\"unitName\" : \"Fresh\""));
}

TEST_F(DisplayLink, InStandbyOnlyTheWakeUpCallPassesUnaddressed)
{
    const QByteArray limitsBefore = readFile(setupFile("alarm_limits_setup"));
    const int d = startDisplay(
        QStringLiteral("II0001"), QStringLiteral("02:00:00:00:00:01"),
        {QStringLiteral("pair"), QStringLiteral("expect \\$PTRVIDM,0,1,Confirm 10"),
         // Standby: the sensor does not answer the mute, so it is switched off after 3 s and
         // the unit confirms.
         QStringLiteral("icm 9 1"), QStringLiteral("expect \\$PTRVICM,0,9,1,1\\* 8"),
         // Neither an addressed nor an unaddressed configuration command is taken now.
         QStringLiteral("icm 12 1500 0 1600 0 0 0 0 0"),
         rawLine(QStringLiteral("s:II0001,n:201"), QStringLiteral("PTRVICM,0,12,1500,0,1600,0,0,0,0,0")),
         // The wake-up call to every unit passes unaddressed and reaches the setup as a
         // negotiation, which the unit echoes.
         rawLine(QStringLiteral("s:II0001,n:202"), QStringLiteral("PTRVICM,0,98,0")),
         QStringLiteral("expect \\$PTRVICM,0,99,0\\* 5"), QStringLiteral("quit")});
    ASSERT_TRUE(finished(d)) << outputs[d].constData();
    EXPECT_EQ(displays[d]->exitCode(), 0) << outputs[d].constData() << unitOut.constData();
    EXPECT_FALSE(outputs[d].contains("$PTRVIDM,0,0,0,ICM12*")) << outputs[d].constData();
    EXPECT_EQ(readFile(setupFile("alarm_limits_setup")), limitsBefore);
}

} // namespace
