// Writes every sample line of the sentence registry into a directory, one file per line,
// as the fuzzer's starting corpus. Usage: make_seeds DIR
#include "sentenceregistry.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>

namespace {

// Each layout's samples become one file apiece, named <className>_<sampleName>. It returns false
// at the first file that cannot be opened or written. *written keeps counting across calls, so
// main can report the total over both registries.
bool writeSamples(const QDir& dir, std::span<const SentenceEntry> entries, int* written)
{
    for (const SentenceEntry& entry : entries) {
        const NmeaLayout& layout = *entry.layout;
        for (int i = 0; i < layout.sampleCount; ++i) {
            const NmeaSample& sample = layout.samples[i];
            QFile file(dir.filePath(
                QStringLiteral("%1_%2").arg(QLatin1String(layout.className), QLatin1String(sample.name))));
            if (!file.open(QIODevice::WriteOnly) || file.write(sample.line) < 0) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
                return false;
            }
            ++*written;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") creates the directory together with any missing parents. Exit code 2 covers bad
    // usage or an unusable directory; 1 covers a seed file that failed.
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 2;
    }
    int written = 0;
    // The output-only entries are written only if every factory sample was, since || stops at the
    // first failure.
    if (!writeSamples(dir, SentenceRegistry::factoryEntries(), &written) ||
        !writeSamples(dir, SentenceRegistry::outputOnlyEntries(), &written))
        return 1;
    std::printf("%d seed lines in %s\n", written, argv[1]);
    return 0;
}
