// Replays a file of received lines through NmeaParser::parse, one line at a time as a
// serial reader delivers them, and counts what became of them. With --write it produces
// such a file from the benchmark mix, so that a profiler can run the replay.
#include "sentencemix.h"

#include "nmeaparser.h"

#include <QByteArray>
#include <QFile>
#include <QLoggingCategory>
#include <cstdio>
#include <cstdlib>

namespace {

int writeMix(const char* countText, const char* path)
{
    char* end = nullptr;
    const long count = std::strtol(countText, &end, 10);
    if (*end != '\0' || count < 0) {
        std::fprintf(stderr, "not a line count: %s\n", countText);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 2;
    }
    for (const QString& line : sentencemix::lines(static_cast<int>(count)))
        file.write(line.toLatin1());
    return 0;
}

int replay(const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 2;
    }
    const QByteArray bytes = file.readAll();
    long lines = 0;
    long ok = 0;
    long unknown = 0;
    long errors = 0;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        const QString line = QString::fromLatin1(bytes.constData() + start, end - start);
        start = end;
        NmeaMessage* message = NmeaParser::parse(line);
        ++lines;
        if (message->errorType() != NO_ERROR)
            ++errors;
        else if (message->messageTypeHash() == 0)
            ++unknown;
        else
            ++ok;
        delete message;
    }
    std::printf("lines %ld ok %ld unknown %ld errors %ld\n", lines, ok, unknown, errors);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QLoggingCategory::setFilterRules(QStringLiteral("nmea.*=false"));
    if (argc == 4 && QByteArray(argv[1]) == "--write")
        return writeMix(argv[2], argv[3]);
    if (argc == 2)
        return replay(argv[1]);
    std::fprintf(stderr, "usage: parse_replay FILE\n       parse_replay --write COUNT FILE\n");
    return 2;
}
