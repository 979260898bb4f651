// nmea-inspector: what the unit makes of NMEA lines, and how it writes sentences.
//   nmea-inspector [--decimals N] [FILE]    one JSON object per line
//   nmea-inspector --summary [FILE]         counts per type and error; totals on stderr
//   nmea-inspector --encode [FILE]          JSON requests in, sentence text out
#include "sentenceexaminer.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {
int usage()
{
    std::fputs("usage: nmea-inspector [--summary | --encode] [--decimals N] [FILE]\n", stderr);
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    enum class Mode { Inspect, Summary, Encode } mode = Mode::Inspect;
    QString path;
    int decimals = -1;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--summary"))
            mode = Mode::Summary;
        else if (a == QLatin1String("--encode"))
            mode = Mode::Encode;
        else if (a == QLatin1String("--decimals") && i + 1 < args.size())
            decimals = args[++i].toInt();
        else if (a.startsWith(QLatin1String("--")) || !path.isEmpty())
            return usage();
        else
            path = a;
    }

    QFile in;
    const bool opened = path.isEmpty() || path == QLatin1String("-") ? in.open(stdin, QIODevice::ReadOnly)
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
