// replay: feeds a captured sensor log through the unit's own sensor data handler and models on
// driven time and prints the derived values of every sensor sentence, as CSV or JSON lines;
// optionally draws STW, SOG, depth and current against time.
//   replay [--format csv|json] [--mode TEXT] [--mounting-angle DEG] [--plot FILE.svg|.png] [FILE]
// --help and --version end with status 0, a wrong command line with status 2, both before
// anything is read or written.
#include "sensorreplay.h"
#ifdef SPEEDLOG_REPLAY_PLOT
#include "replayplot.h"
#include <QApplication>
#endif

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {

// Status for a wrong command line, kept apart from 1, which main returns when reading, starting or
// plotting fails.
constexpr int EXIT_USAGE = 2;

// Keeps the parser and its option objects together, because isSet and value are later asked with
// these same objects.
struct CommandLine
{
    QCommandLineParser parser;
    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("Output lines as csv (default) or json."),
                              QStringLiteral("csv|json"), QStringLiteral("csv")};
    QCommandLineOption mode{
        QStringLiteral("mode"),
        QStringLiteral("Output mode of the setup: \"SOG + STW\" (default), \"SOG Only\" or "
                       "\"SAT LOG\"."),
        QStringLiteral("TEXT"), QStringLiteral("SOG + STW")};
    QCommandLineOption mounting{
        QStringLiteral("mounting-angle"),
        QStringLiteral("Sensor mounting angle in degrees (the current needs one other than 0)."),
        QStringLiteral("DEG"), QStringLiteral("0")};
    QCommandLineOption plot{
        QStringLiteral("plot"),
        QStringLiteral("Also draw STW, SOG, depth and current against time into FILE (.svg or .png)."),
        QStringLiteral("FILE")};
    // Plain options rather than the parser's built-in ones, so main prints help and version
    // itself, with the usage line in front, and returns 0.
    QCommandLineOption help{QStringLiteral("help"), QStringLiteral("Show this help and end.")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Show the version and end.")};

    CommandLine()
    {
        parser.setApplicationDescription(QStringLiteral(
            "Replays a captured sensor log (lines \"<ms> [sensor|nmea1|nmea2] <sentence>\") through "
            "the unit's sensor data handler and prints the derived values of each DAT sentence."));
        parser.addOptions({format, mode, mounting, plot, help, version});
        parser.addPositionalArgument(QStringLiteral("FILE"),
                                     QStringLiteral("The log; standard input without it."),
                                     QStringLiteral("[FILE]"));
    }
    static QString usage()
    {
        return QStringLiteral("usage: replay [--format csv|json] [--mode TEXT] [--mounting-angle DEG] "
                              "[--plot FILE.svg|.png] [--help] [--version] [FILE]");
    }
    // Prints the reason and the usage line to standard error and hands back the status for main to
    // return.
    int refuse(const QString& reason) const
    {
        std::fprintf(stderr, "replay: %s\n%s\n", qPrintable(reason), qPrintable(usage()));
        return EXIT_USAGE;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // parse only reports errors and does not end the program, so main can choose status 2 before
    // any application object exists.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CommandLine cl;
    if (!cl.parser.parse(arguments))
        return cl.refuse(cl.parser.errorText());
    if (cl.parser.isSet(cl.help)) {
        std::printf("%s\n\n%s", qPrintable(CommandLine::usage()), qPrintable(cl.parser.helpText()));
        return 0;
    }
    if (cl.parser.isSet(cl.version)) {
        std::printf("replay %s\n", SPEEDLOG_VERSION);
        return 0;
    }
    const QStringList files = cl.parser.positionalArguments();
    // No file means standard input; two or more are refused.
    if (files.size() > 1)
        return cl.refuse(QStringLiteral("more than one file"));
    const QString format = cl.parser.value(cl.format);
    if (format != QLatin1String("csv") && format != QLatin1String("json"))
        return cl.refuse(QStringLiteral("unknown format: ") + format);
    bool ok = false;
    SensorReplay::Options options;
    options.outputParams = cl.parser.value(cl.mode);
    // Text that is not a number, such as "ten", is refused with status 2; "0" is accepted and
    // leaves the angle unset in SensorReplay::start.
    options.mountingAngleDeg = cl.parser.value(cl.mounting).toFloat(&ok);
    if (!ok)
        return cl.refuse(QStringLiteral("not a mounting angle: ") + cl.parser.value(cl.mounting));
    const QString plotPath = cl.parser.value(cl.plot);
    // Whether the option was given decides, not its value: --plot with an empty file name is still
    // refused below.
    if (cl.parser.isSet(cl.plot)) {
#ifdef SPEEDLOG_REPLAY_PLOT
        if (plotPath.isEmpty() || !(plotPath.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ||
                                    plotPath.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)))
            return cl.refuse(QStringLiteral("the plot is a .svg or .png file"));
#else
        // Without plot support the parser still knows the option, but giving it always ends here
        // with status 2.
        return cl.refuse(QStringLiteral("built without Qt Charts: no --plot"));
#endif
    }

    // The service log and developer traces of the unit's path stay out of the output.
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;*.warning=false");
    // A QApplication is only made for plotting, because the chart renders through widgets; other
    // runs use the core application.
    std::unique_ptr<QCoreApplication> app;
#ifdef SPEEDLOG_REPLAY_PLOT
    if (!plotPath.isEmpty()) {
        // Charts render through widgets; without a display they render off screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    }
#endif
    // Also the path taken when plot support is built in but no plot was asked for.
    if (!app)
        app = std::make_unique<QCoreApplication>(argc, argv);

    // With no file, standard input is wrapped; otherwise the name is set and then opened, the
    // comma operator keeping both steps inside one condition.
    QFile input;
    if (files.isEmpty() ? !input.open(stdin, QIODevice::ReadOnly)
                        : (input.setFileName(files.first()), !input.open(QIODevice::ReadOnly))) {
        std::fprintf(stderr, "replay: cannot read %s\n",
                     qPrintable(files.value(0, QStringLiteral("standard input"))));
        return 1;
    }
    SensorReplay replay;
    QString error;
    if (!replay.start(options, &error)) {
        std::fprintf(stderr, "replay: %s\n", qPrintable(error));
        return 1;
    }
    // Rows are kept only when a plot is asked for, since only the plot needs them after they are
    // printed.
    QList<SensorReplay::Row> rows;
    QTextStream out(stdout);
    const bool json = format == QLatin1String("json");
    // CSV gets its header once before any row; JSON lines carry no header.
    if (!json)
        out << SensorDataSnapshot::csvHeader() << '\n';
    replay.setSink([&](const SensorReplay::Row& row) {
        out << (json ? row.snapshot.toJson(row.ms) : row.snapshot.toCsv(row.ms)) << '\n';
        if (!plotPath.isEmpty())
            rows << row;
    });
    int lineNumber = 0;
    int rejected = 0;
    // Each line is read as Latin-1; a rejected line is reported with its 1-based number and
    // skipped, and the run goes on, so skipped lines never change the exit status.
    while (!input.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromLatin1(input.readLine());
        if (!replay.feedLine(line, &error)) {
            ++rejected;
            std::fprintf(stderr, "replay: line %d skipped: %s\n", lineNumber, qPrintable(error));
        }
    }
    // Flushed before plotting, so the rows on standard output are complete even when the plot
    // fails.
    out.flush();
#ifdef SPEEDLOG_REPLAY_PLOT
    if (!plotPath.isEmpty() && !replayplot::write(rows, plotPath, &error)) {
        std::fprintf(stderr, "replay: %s\n", qPrintable(error));
        return 1;
    }
#endif
    // The summary goes to standard error, so standard output holds only the CSV or JSON rows.
    std::fprintf(stderr, "replay: %d sensor sentences, %d lines skipped\n", replay.datCount(), rejected);
    return 0;
}
