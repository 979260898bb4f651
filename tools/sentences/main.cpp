// nmea-inspector: what the unit makes of NMEA lines, and how it writes sentences.
//   nmea-inspector [--decimals N] [FILE]    one JSON object per line
//   nmea-inspector --summary [FILE]         counts per type and error; totals on stderr
//   nmea-inspector --encode [FILE]          JSON requests in, sentence text out
// --help shows every option; a wrong command line ends with status 2 before any input is read.
#include "programoptions.h"
#include "sentenceexaminer.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <optional>

namespace {
// Re-encoding with more decimals than a float carries only shows noise.
constexpr int MAX_DECIMALS = 9;
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nmea-inspector"));

    ProgramOptions options(
        QStringLiteral("nmea-inspector"),
        QStringLiteral("Runs NMEA lines through the unit's own parser, as a serial line delivers them, and\n"
                       "prints one JSON object per line (class, address, error, checksum, every member)."));
    const QCommandLineOption summaryOption(
        QStringLiteral("summary"),
        QStringLiteral("Print counts per type and error instead; totals go to standard error."));
    const QCommandLineOption encodeOption(
        QStringLiteral("encode"),
        QStringLiteral("Read JSON requests and write the sentences they describe."));
    const QCommandLineOption decimalsOption(
        QStringLiteral("decimals"),
        QStringLiteral("Re-encode each sentence with N decimals (0 to %1) for its \"encoded\" member.")
            .arg(MAX_DECIMALS),
        QStringLiteral("N"));
    options.addOptions({summaryOption, encodeOption, decimalsOption});
    options.allowPositional(1, QStringLiteral("FILE"),
                            QStringLiteral("Lines to read; standard input without it or for -."),
                            QStringLiteral("[FILE]"));
    if (const std::optional<int> status = options.parse(app.arguments()))
        return *status;
    const QCommandLineParser& parser = options.parser();

    if (parser.isSet(summaryOption) && parser.isSet(encodeOption))
        return options.refuse(QStringLiteral("give --summary or --encode, not both"));
    int decimals = -1;
    if (parser.isSet(decimalsOption)) {
        bool ok = false;
        decimals = parser.value(decimalsOption).toInt(&ok);
        if (!ok || decimals < 0 || decimals > MAX_DECIMALS)
            return options.refuse(
                QStringLiteral("--decimals takes a whole number from 0 to %1").arg(MAX_DECIMALS));
    }
    enum class Mode
    {
        Inspect,
        Summary,
        Encode
    } mode = Mode::Inspect;
    if (parser.isSet(summaryOption))
        mode = Mode::Summary;
    else if (parser.isSet(encodeOption))
        mode = Mode::Encode;
    const QString path = parser.positionalArguments().value(0);

    QFile in;
    const bool opened = path.isEmpty() || path == QLatin1String("-")
                            ? in.open(stdin, QIODevice::ReadOnly)
                            : (in.setFileName(path), in.open(QIODevice::ReadOnly));
    if (!opened) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    QFile err;
    err.open(stderr, QIODevice::WriteOnly);

    SentenceExaminer examiner;
    examiner.setReencodeDecimals(decimals);
    switch (mode) {
    case Mode::Inspect:
        examiner.inspect(in, out);
        return 0;
    case Mode::Summary: {
        const SentenceExaminer::Totals totals = examiner.summarize(in);
        out.write(examiner.summaryJson() + '\n');
        out.flush();
        err.write(SentenceExaminer::totalsJson(totals) + '\n');
        return 0;
    }
    case Mode::Encode:
        return examiner.encode(in, out, err) ? 0 : 1;
    }
    return 0;
}
