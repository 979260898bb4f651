// display-emulator: a VP_K200 display unit on the IEC 61162-450 multicast group, for testing
// and showing the unit without a display. Its command language: DisplayCommand::helpText().
//   display-emulator [--group NAVD] [--sfi II0102] [--unit VD0101] [--loopback] [--script FILE]
// --help shows every option; a wrong command line ends with status 2 before anything starts.
#include "displaycommand.h"
#include "displayemulator.h"
#include "displayscript.h"
#include "displaytrace.h"
#include "multicastlink.h"
#include "programoptions.h"
#include "tracetext.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {
// Exit codes: 1 the run failed (a script step, an expect, the network), 2 bad arguments.
constexpr int EXIT_FAILED = 1;
// Also returned when the script file cannot be loaded or parsed.
constexpr int EXIT_USAGE = 2;

// Goes to standard error, so it stays apart from the trace written to standard output.
void printError(const QString& text)
{
    std::fprintf(stderr, "display-emulator: %s\n", qPrintable(text));
}
} // namespace

int main(int argc, char** argv)
{
    // Started with standard input closed, a socket would get descriptor 0 and the command
    // reader would read the network: keep the slot taken.
    TraceText::reserveStandardInput();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("display-emulator"));

    // The help output carries the whole command language, the same text the `help` command shows.
    ProgramOptions options(
        QStringLiteral("display-emulator"),
        QStringLiteral("Emulates a VP_K200 display unit on an IEC 61162-450 multicast group.\n"
                       "Commands come from --script and from standard input.\n\n") +
            DisplayCommand::helpText());
    // A default Settings supplies the defaults shown in the help and given to the options, so both
    // come from its initializers.
    const DisplayEmulator::Settings defaults;
    const QCommandLineOption groupOption(QStringLiteral("group"),
                                         QStringLiteral("Multicast group: %1 (default NAVD).")
                                             .arg(MulticastLink::groupNames().join(QLatin1Char(' '))),
                                         QStringLiteral("NAME"), QStringLiteral("NAVD"));
    const QCommandLineOption sfiOption(
        QStringLiteral("sfi"), QStringLiteral("This display's SFI (default %1).").arg(defaults.ownSfi),
        QStringLiteral("SFI"), defaults.ownSfi);
    const QCommandLineOption macOption(
        QStringLiteral("mac"), QStringLiteral("This display's MAC address (default %1).").arg(defaults.mac),
        QStringLiteral("MAC"), defaults.mac);
    const QCommandLineOption unitOption(
        QStringLiteral("unit"),
        QStringLiteral("SFI of the unit to address (default %1).").arg(defaults.unitSfi),
        QStringLiteral("SFI"), defaults.unitSfi);
    const QCommandLineOption loopbackOption(
        QStringLiteral("loopback"), QStringLiteral("Multicast loop-back on, for a unit on the same host."));
    const QCommandLineOption interfaceOption(
        QStringLiteral("interface"),
        QStringLiteral("Network interface for the group (default: the system's)."), QStringLiteral("NAME"));
    const QCommandLineOption scriptOption(
        QStringLiteral("script"),
        QStringLiteral("Run the commands of FILE; a failed step or expect ends the run with exit code 1."),
        QStringLiteral("FILE"));
    const QCommandLineOption noAckOption(QStringLiteral("no-auto-ack"),
                                         QStringLiteral("Start without acknowledging (as 'ack off')."));
    const QCommandLineOption heartbeatOption(
        QStringLiteral("heartbeat"),
        QStringLiteral("Heartbeat period once paired, whole seconds (default %1; 0: none).")
            .arg(defaults.heartbeatSeconds),
        QStringLiteral("SECONDS"), QString::number(defaults.heartbeatSeconds));
    const QCommandLineOption exitAfterOption(
        QStringLiteral("exit-after"),
        QStringLiteral("End after SECONDS; exit code 1 when a script has not finished by then."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption jsonOption(QStringLiteral("json"),
                                        QStringLiteral("Trace as one JSON object a line."));
    options.addOptions({groupOption, sfiOption, macOption, unitOption, loopbackOption, interfaceOption,
                        scriptOption, noAckOption, heartbeatOption, exitAfterOption, jsonOption});
    // A status here means the program ends before anything starts, for help or a rejected command
    // line.
    if (const std::optional<int> status = options.parse(app.arguments()))
        return *status;
    const QCommandLineParser& parser = options.parser();
    if (!MulticastLink::groupNames().contains(parser.value(groupOption)))
        return options.refuse(
            QStringLiteral("\"%1\" is not a group: %2")
                .arg(parser.value(groupOption), MulticastLink::groupNames().join(QLatin1Char(' '))));
    DisplayEmulator::Settings settings;
    settings.ownSfi = parser.value(sfiOption);
    settings.unitSfi = parser.value(unitOption);
    settings.autoAck = !parser.isSet(noAckOption);
    // Both SFIs are checked, and the first bad one ends the run with a usage error.
    for (const QString& sfi : {settings.ownSfi, settings.unitSfi}) {
        if (!DisplayEmulator::isValidSfi(sfi)) {
            return options.refuse(
                QStringLiteral("\"%1\" is not an SFI: two upper-case letters or digits and four digits")
                    .arg(sfi));
        }
    }
    // On success the address is stored upper-cased in settings.mac, not as typed.
    if (!DisplayEmulator::isValidMac(parser.value(macOption), &settings.mac)) {
        return options.refuse(
            QStringLiteral("\"%1\" is not a MAC address (six hexadecimal pairs joined by ':')")
                .arg(parser.value(macOption)));
    }
    bool ok = false;
    settings.heartbeatSeconds = parser.value(heartbeatOption).toInt(&ok);
    // toInt refuses fractions, so "1.5" is rejected here, while --exit-after accepts it.
    if (!ok || settings.heartbeatSeconds < 0 || settings.heartbeatSeconds > DisplayCommand::MAX_SECONDS) {
        return options.refuse(
            QStringLiteral("--heartbeat takes whole seconds, 0 to %1").arg(DisplayCommand::MAX_SECONDS));
    }
    qint64 exitAfterMs = -1;
    if (parser.isSet(exitAfterOption)) {
        const double seconds = parser.value(exitAfterOption).toDouble(&ok);
        // Written as a negation so that NaN fails as well. For example, "0.25" is accepted and
        // rounded to 250 ms.
        if (!ok || !(seconds > 0 && seconds <= DisplayCommand::MAX_SECONDS)) {
            return options.refuse(QStringLiteral("--exit-after takes seconds, more than 0 up to %1")
                                      .arg(DisplayCommand::MAX_SECONDS));
        }
        exitAfterMs = std::llround(seconds * 1000);
    }

    // stdout is wrapped in a QFile so that writeLine, which flushes QFileDevice outputs, flushes
    // every trace line.
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    DisplayTrace trace(&out, parser.isSet(jsonOption));
    DisplayEmulator emulator(settings);
    QObject::connect(&emulator, &DisplayEmulator::sigEntry, &trace, &DisplayTrace::slotEntry);
    QObject::connect(&emulator, &DisplayEmulator::sigMessage, &trace, &DisplayTrace::slotMessage);

    // The script stops at its first failed step.
    DisplayScript script(&emulator, true);
    const bool scripted = parser.isSet(scriptOption);
    if (scripted) {
        QStringList errors;
        // The script is checked before the network is opened, so a bad script ends with status 2
        // without joining the group.
        if (!script.loadFile(parser.value(scriptOption), &errors)) {
            for (const QString& e : std::as_const(errors))
                printError(parser.value(scriptOption) + QStringLiteral(": ") + e);
            return EXIT_USAGE;
        }
    }

    MulticastLink link;
    MulticastLink::Settings linkSettings;
    linkSettings.group = parser.value(groupOption);
    linkSettings.loopback = parser.isSet(loopbackOption);
    linkSettings.interfaceName = parser.value(interfaceOption);
    QString error;
    if (!link.open(linkSettings, &error)) {
        printError(error);
        // The group was checked above, so a failure to open the link ends with status 1.
        return MulticastLink::groupNames().contains(linkSettings.group) ? EXIT_FAILED : EXIT_USAGE;
    }
    // The sender is installed only once the link is open; the emulator sends through link.send
    // from then on.
    emulator.setSender(
        [&link](const QByteArray& datagram, QString* why) { return link.send(datagram, why); });
    QObject::connect(&link, &MulticastLink::sigDatagram, &emulator, &DisplayEmulator::slotDatagramReceived);

    // Shared by script and console: failures go to standard error, and the text of a step that
    // succeeded (such as status or help) goes into the trace as a message.
    const auto reportStep = [&](int, const QString& text, bool stepOk, const QString& message) {
        if (!stepOk)
            printError(QStringLiteral("%1: %2").arg(text, message));
        else if (!message.isEmpty())
            trace.slotMessage(message);
    };
    // Queued: a quit or failure at the very start comes before the event loop runs.
    QObject::connect(&script, &DisplayScript::sigStepDone, &app, reportStep);
    QObject::connect(&script, &DisplayScript::sigFailed, &app,
                     [&](int lineNumber, const QString& text, const QString& reason) {
                         printError(
                             QStringLiteral("script line %1 (%2): %3").arg(lineNumber).arg(text, reason));
                         // Exit is deferred to the event loop, because QCoreApplication::exit does
                         // nothing while no loop is running, which is the case when the script
                         // fails during start.
                         QTimer::singleShot(0, &app, [] { QCoreApplication::exit(EXIT_FAILED); });
                     });
    QObject::connect(&script, &DisplayScript::sigQuit, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    // Commands typed or piped in; the emulator keeps running after the input ends.
    DisplayScript console(&emulator, false);
    QObject::connect(&console, &DisplayScript::sigStepDone, &app, reportStep);
    QObject::connect(&console, &DisplayScript::sigQuit, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray typed;
    int typedLines = 0;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[1024];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // End of input or a hard error turns the notifier off and the program keeps running;
        // EAGAIN and EINTR wait for the next activation.
        if (n <= 0) {
            if (n == 0 || (errno != EAGAIN && errno != EINTR))
                input.setEnabled(false);
            return;
        }
        typed.append(buffer, n);
        qsizetype end = 0;
        // Only complete lines are passed on, numbered from 1 in the order typed; a partial line
        // waits in `typed` for its newline.
        while ((end = typed.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(typed.left(end));
            typed.remove(0, end + 1);
            const QString refused = console.append(line, ++typedLines);
            if (!refused.isEmpty())
                printError(refused);
        }
        // A line that never ends must not grow without bound.
        if (typed.size() > DisplayCommand::MAX_RAW_BYTES * 4) {
            printError(QStringLiteral("input line too long; dropped"));
            typed.clear();
        }
    });

    // The one-second tick drives heartbeats and late acknowledgements through slotTick.
    QTimer ticks;
    ticks.setInterval(1000);
    QObject::connect(&ticks, &QTimer::timeout, &emulator, &DisplayEmulator::slotTick);
    ticks.start();

    if (exitAfterMs > 0) {
        // Status 1 when a script is still running or has failed, otherwise 0. Without --script the
        // script has no steps, so it counts as finished and not failed.
        QTimer::singleShot(std::chrono::milliseconds(exitAfterMs), &app, [&] {
            if (scripted && !script.finished()) {
                printError(QStringLiteral("the script had not finished after --exit-after"));
                QCoreApplication::exit(EXIT_FAILED);
                return;
            }
            QCoreApplication::exit(script.failed() ? EXIT_FAILED : 0);
        });
    }

    // The first trace line, written before any step runs; it names the address and port the link
    // reports.
    trace.slotMessage(
        QStringLiteral("display %1 (MAC %2) on %3 %4:%5, unit %6, loop-back %7")
            .arg(settings.ownSfi, settings.mac, linkSettings.group, link.address().toString())
            .arg(link.port())
            .arg(settings.unitSfi, linkSettings.loopback ? QStringLiteral("on") : QStringLiteral("off")));
    // The script starts before the console, so its first steps run before any typed line, and both
    // read received lines from the same point.
    script.start();
    console.start();
    // The status is the one given to QCoreApplication::exit, or 0 after quit.
    return app.exec();
}
