// sensor-emulator: the RV2 sensor at the far end of a pseudo-terminal, for running and
// testing the unit without the hull sensor. Its command language: EmulatorCommands::helpText().
//   sensor-emulator --root DIR [--script FILE] [--verbose] [--stw KN --sog KN ...]
// --help shows every option; a wrong command line ends with status 2 before anything starts.
#include "emulatorcommands.h"
#include "emulatorscript.h"
#include "emulatorterminal.h"
#include "pathresolver.h"
#include "programoptions.h"
#include "sensoremulator.h"
#include "signalwatcher.h"
#include "tracetext.h"
#include "tracewriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <utility>

namespace {
// Where the unit looks for its sensor.
const char* const SENSOR_DEVICE = "/dev/ttyS3";

// Error lines carry the program name and go to standard error, apart from the trace on standard
// output.
void printError(const QString& text)
{
    std::fprintf(stderr, "sensor-emulator: %s\n", qPrintable(text));
}
} // namespace

int main(int argc, char** argv)
{
    // Started with standard input closed, the terminal would get descriptor 0 and the
    // command reader would read the line: keep the slot taken.
    TraceText::reserveStandardInput();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sensor-emulator"));

    ProgramOptions options(QStringLiteral("sensor-emulator"),
                           QStringLiteral("Emulates the RV2 sensor on a pseudo-terminal.\n\n") +
                               EmulatorCommands::helpText());
    const QCommandLineOption rootOption(
        QStringLiteral("root"),
        QStringLiteral("Link the line at DIR/dev/ttyS3, where the unit run with the "
                       "same root looks for its sensor."),
        QStringLiteral("DIR"));
    const QCommandLineOption linkOption(QStringLiteral("link"), QStringLiteral("Link the line at PATH."),
                                        QStringLiteral("PATH"));
    const QCommandLineOption scriptOption(
        QStringLiteral("script"), QStringLiteral("Run the timed commands of FILE ('at SECONDS COMMAND')."),
        QStringLiteral("FILE"));
    const QCommandLineOption verboseOption({QStringLiteral("v"), QStringLiteral("verbose")},
                                           QStringLiteral("Also show what the emulator sends."));
    const QCommandLineOption dat5Option(QStringLiteral("dat5"),
                                        QStringLiteral("Also send the alternative water-track sentence."));
    options.addOptions({rootOption, linkOption, scriptOption, verboseOption, dat5Option});
    QList<QCommandLineOption> valueOptions;
    // Each settable value also becomes an option under its own name; the list keeps the option
    // objects so that the parser can be asked about them after parsing.
    for (const QString& name : EmulatorCommands::valueNames()) {
        valueOptions.append(QCommandLineOption(
            name,
            QStringLiteral("As 'set %1 VALUE'%2.")
                .arg(name, name == QLatin1String("tilt") ? QStringLiteral(" (X,Y,Z)") : QString()),
            QStringLiteral("VALUE")));
        options.addOption(valueOptions.last());
    }
    // A status comes back when parsing alone ends the run, as with help or a wrong command line;
    // an empty optional means carry on.
    if (const std::optional<int> status = options.parse(app.arguments()))
        return *status;
    const QCommandLineParser& parser = options.parser();
    if (parser.isSet(rootOption) && parser.isSet(linkOption))
        return options.refuse(QStringLiteral("give --root or --link, not both"));

    // QFile opened on the C stdout stream gives the trace a QIODevice for standard output.
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    // Built in this order because each of the next objects keeps a pointer to the one before; they
    // are destroyed in reverse order.
    EmulatorTerminal line;
    SensorEmulator emulator(&line);
    EmulatorCommands commands(&emulator);
    TraceWriter trace(&out, parser.isSet(verboseOption));
    QObject::connect(&emulator, &SensorEmulator::sigReceived, &trace, &TraceWriter::slotReceived);
    QObject::connect(&emulator, &SensorEmulator::sigSent, &trace, &TraceWriter::slotSent);

    // Values from the command line run as set commands, so they are checked like typed ones;
    // commas become spaces, so --tilt 1,2,3 turns into "set tilt 1 2 3". The first bad value ends
    // the run before any terminal is opened.
    for (const QCommandLineOption& option : std::as_const(valueOptions)) {
        if (!parser.isSet(option))
            continue;
        QString value = parser.value(option);
        value.replace(QLatin1Char(','), QLatin1Char(' '));
        const EmulatorCommands::Result result =
            commands.execute(QStringLiteral("set %1 %2").arg(option.names().constFirst(), value));
        if (!result.ok)
            return options.refuse(result.message);
    }
    emulator.setDat5(parser.isSet(dat5Option));

    EmulatorScript script(&commands);
    // A script with errors is reported line by line and ends the run with status 2, as a wrong
    // command line does, before the terminal opens.
    if (parser.isSet(scriptOption)) {
        QStringList errors;
        if (!script.loadFile(parser.value(scriptOption), &errors)) {
            for (const QString& e : std::as_const(errors))
                printError(parser.value(scriptOption) + QStringLiteral(": ") + e);
            return 2;
        }
    }
    // Failed script steps go to standard error; successful steps that have a message join the
    // trace.
    QObject::connect(
        &script, &EmulatorScript::sigStepDone, &app,
        [&](int lineNumber, const QString& command, bool ok, const QString& message) {
            if (!ok)
                printError(QStringLiteral("script line %1 (%2): %3").arg(lineNumber).arg(command, message));
            else if (!message.isEmpty())
                trace.slotMessage(message);
        });
    // Queued: a quit due at time zero comes before the event loop runs and would be lost.
    QObject::connect(&script, &EmulatorScript::sigQuit, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    // Watching before the link exists: a signal can then never leave the link behind.
    SignalWatcher watcher;
    QObject::connect(&watcher, &SignalWatcher::sigTerminate, &app, &QCoreApplication::quit);

    // A failure to get a terminal or a link ends with status 1, kept apart from the command-line
    // status 2.
    QString error;
    if (!line.open(&error)) {
        printError(QStringLiteral("cannot open a pseudo-terminal: ") + error);
        return 1;
    }
    QString linkPath;
    // With --root the link goes where PathResolver maps the sensor device under that root, and
    // with --link it goes at the given path; with neither, no link is made and only the slave path
    // in the banner leads to the line.
    if (parser.isSet(rootOption)) {
        PathResolver::setRoot(parser.value(rootOption));
        linkPath = PathResolver::resolve(QLatin1String(SENSOR_DEVICE));
    } else if (parser.isSet(linkOption)) {
        linkPath = parser.value(linkOption);
    }
    if (!linkPath.isEmpty() && !line.createLink(linkPath, &error)) {
        printError(error);
        return 1;
    }

    // Commands typed or piped in; the emulator keeps running after the input ends.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // Holds input that has been read but not yet ended by a line feed, so a command split across
    // reads still runs whole.
    QByteArray typed;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[1024];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // End of input or a hard read error turns the notifier off, because a descriptor at end of
        // file stays readable and would fire without pause; EAGAIN and EINTR leave it on for the
        // next try.
        if (n <= 0) {
            if (n == 0 || (errno != EAGAIN && errno != EINTR))
                input.setEnabled(false);
            return;
        }
        typed.append(buffer, n);
        qsizetype end = 0;
        // Each complete line runs in order; any unfinished rest stays in typed.
        while ((end = typed.indexOf('\n')) >= 0) {
            const QString command = QString::fromUtf8(typed.left(end));
            typed.remove(0, end + 1);
            const EmulatorCommands::Result result = commands.execute(command);
            if (!result.ok)
                printError(result.message);
            else if (!result.message.isEmpty())
                trace.slotMessage(result.message);
            // quit only asks the event loop to end, so the remaining lines already read in this
            // chunk still run.
            if (result.quit)
                app.quit();
        }
    });

    trace.slotMessage(
        QStringLiteral("# sensor emulator on %1%2, %3 baud 8N1")
            .arg(line.slavePath(), linkPath.isEmpty() ? QString() : QStringLiteral(" linked at ") + linkPath)
            .arg(SensorEmulator::LINE_BAUD));
    // The emulator starts ticking only once the terminal and any link are set up.
    emulator.start();
    script.start();
    const int status = app.exec();
    // Every quit route (signal, script or typed command) ends the event loop and reaches this
    // point, so the link is removed however the run ends.
    line.removeLink();
    return status;
}
