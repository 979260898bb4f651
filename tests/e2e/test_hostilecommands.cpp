// The real unit receiving configuration commands with hostile values on a serial channel:
// bad addresses, identifiers with separators or control characters and unit names that
// climb out of a folder are refused; nothing reaches a file or the command runner, and
// the channel keeps working for the next, sound command.
#include "eventloop.h"
#include "nmeamessage.h"
#include "pseudoterminal.h"
#include "unitroot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

namespace {
using unitroot::filesUnder;
using unitroot::readFile;

QByteArray sentence(const char* body)
{
    return NmeaMessage::addCrcToMsgBuffer(QLatin1String(body)).toLatin1();
}

// ICM 10: address, local number, group, alert identifier (two letters as codes and a
// number), serial number, three unused values, hardware version (letter code and number).
const char* const Hostile[] = {
    "PTRVICM,0,10,999,1,1,1,7,3,65,83,101,5,0,0,0,66,1",
    "PTRVICM,0,10,172,16,5,21,7,3,44,83,101,5,0,0,0,66,1",
    "PTRVICM,0,10,172,16,5,21,7,3,10,83,101,5,0,0,0,66,1",
    "PTRVICM,0,10,172,16,5,21,70000,3,65,83,101,5,0,0,0,66,1",
    "PTRVIDM,0,10,../../../tmp/speedlog-escape,RX,ON",
    "PTRVIDM,0,10,Main/Unit,RX,ON",
    "PTRVIDM,0,10,..,RX,ON",
    "PTRVSCF,Bridge,999,1,1,1,VD0001,0001,4",
    "PTRVSCF,Bridge,172,16,5,21,VD0001,12AB,4",
    "PTRVSCF,Bridge,172,16,5,21,VD0001,0001,200",
};

TEST(HostileCommands, AreRefusedWithoutTouchingFilesOrCommandsAndTheChannelStillWorks)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString r = root.path();
    ASSERT_TRUE(unitroot::prepareNormalStart(r));
    std::array<PseudoTerminal, 4> ports;
    for (int n = 0; n < 4; ++n) {
        ASSERT_TRUE(ports[n].open());
        ASSERT_TRUE(ports[n].link(r + QStringLiteral("/dev/ttyS%1").arg(n)));
    }

    QProcess unit;
    QByteArray out;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("platform.logger.debug=true"));
    unit.setProcessEnvironment(env);
    unit.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&unit, &QProcess::readyRead, [&] { out += unit.readAll(); });
    unit.start(QStringLiteral(UNIT_BINARY), {QStringLiteral("--root"), r, QStringLiteral("--sim-board")});
    ASSERT_TRUE(unit.waitForStarted(5000));
    const QString mx44 = r + QStringLiteral("/opt/setup_files/mx44_setup");
    ASSERT_TRUE(
        processUntil([&] { return out.contains("Logger initialized!") && QFile::exists(mx44); }, 10000));
    // The debug port is the last one opened.
    ASSERT_TRUE(processUntil(
        [&] { return out.contains("Opened port for reading: " + r.toUtf8() + "/dev/ttyS0"); }, 5000))
        << out.constData();
    processFor(300);
    const QByteArray before = readFile(mx44);
    const QStringList filesBefore = filesUnder(r);

    for (const char* body : Hostile)
        ASSERT_TRUE(ports[1].write(sentence(body)));
    ASSERT_TRUE(ports[1].write(sentence("PTRVIDM,0,10,Harbour,RX,ON")));
    ASSERT_TRUE(processUntil(
        [&] {
            const QByteArray now = readFile(mx44);
            return now.contains("\"unitName\" : \"Harbour\"") && now.contains("\"remoteDDC\" : \"RX\"");
        },
        10000))
        << out.constData();
    processFor(300);

    QByteArray expected = before;
    expected.replace("\"unitName\" : \"Main Unit\"", "\"unitName\" : \"Harbour\"");
    expected.replace("\"remoteDDC\" : \"OFF\"", "\"remoteDDC\" : \"RX\"");
    EXPECT_EQ(readFile(mx44).toStdString(), expected.toStdString()) << out.constData();
    EXPECT_EQ(filesUnder(r).join(QLatin1Char('\n')).toStdString(),
              filesBefore.join(QLatin1Char('\n')).toStdString());
    EXPECT_FALSE(QFile::exists(r + QStringLiteral("/commands.log")))
        << readFile(r + QStringLiteral("/commands.log")).constData();
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/speedlog-escape")));

    unit.terminate();
    EXPECT_TRUE(unit.waitForFinished(5000));
}

} // namespace
