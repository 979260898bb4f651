// Writes datagram texts (what follows the "UdPbC" header) built by the unit's own datagram
// builder into a directory, one file each, as the datagram fuzzer's starting corpus: a few
// single and grouped datagrams, addressed and not, and every registry sample sentence on a
// line of its own. Usage: make_udp_seeds DIR
#include "msgicm.h"
#include "msgidm.h"
#include "msgmtw.h"
#include "msgvbw.h"
#include "nmeaparser.h"
#include "sentenceregistry.h"
#include "udpmulticastcreator.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <memory>

namespace {

// The text is written as Latin-1 bytes. A failed open or write stops the run, leaving *written at
// the number of files already done.
bool writeSeed(const QDir& dir, const QString& name, const QString& text, int* written)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toLatin1()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    ++*written;
    return true;
}

// Builds four datagrams from fixed values, so the corpus is the same on every run: one sentence,
// one sentence with a destination tag, a group of three with no destination, and an addressed
// group of two.
bool writeGroups(const QDir& dir, int* written)
{
    MsgVBW vbw(5.2f, -0.1f, QStringLiteral("A"), 5.3f, -0.2f, QStringLiteral("A"), 0.1f, QStringLiteral("A"),
               0.2f, QStringLiteral("A"));
    MsgMTW mtw(12.5f, QStringLiteral("C"));
    MsgICM icm(25, {1500, -20, 3});
    MsgIDM ack(0, {QStringLiteral("0"), QStringLiteral("ICM25")});

    // The messages live on the stack and the creator is handed only their addresses; the datagrams
    // built from them are held in unique_ptr until the function returns.
    const std::unique_ptr<UdpMulticastSingleMsg> single(UdpMulticastCreator::createSingleMsg(&vbw));
    const std::unique_ptr<UdpMulticastSingleMsg> addressed(
        UdpMulticastCreator::createSingleMsg(&icm, new UdpDestinationTag(QStringLiteral("II0001"))));
    const std::unique_ptr<UdpMulticastGroupMsg> group(
        UdpMulticastCreator::createGroupMessageNoDest({&vbw, &mtw, &ack}));
    const std::unique_ptr<UdpMulticastGroupMsg> addressedGroup(UdpMulticastCreator::createGroupMessage(
        {&icm, &ack}, new UdpDestinationTag(QStringLiteral("II0001"))));

    // Each writeSeed runs only if the one before it succeeded.
    return writeSeed(dir, QStringLiteral("single_vbw"), single->getBuffer(), written) &&
           writeSeed(dir, QStringLiteral("addressed_icm"), addressed->getBuffer(), written) &&
           writeSeed(dir, QStringLiteral("group_of_three"), group->getBuffer(), written) &&
           writeSeed(dir, QStringLiteral("addressed_group"), addressedGroup->getBuffer(), written);
}

// Each registry sample line is parsed back into a message and wrapped as a single datagram, so
// these seeds put the builder's own framing around real sample sentences. The "line_" prefix keeps
// their names apart from the group seeds.
bool writeSamples(const QDir& dir, std::span<const SentenceEntry> entries, int* written)
{
    for (const SentenceEntry& entry : entries) {
        const NmeaLayout& layout = *entry.layout;
        for (int i = 0; i < layout.sampleCount; ++i) {
            const NmeaSample& sample = layout.samples[i];
            const std::unique_ptr<NmeaMessage> sentence(NmeaParser::parse(QString::fromLatin1(sample.line)));
            const std::unique_ptr<UdpMulticastSingleMsg> line(
                UdpMulticastCreator::createSingleMsg(sentence.get()));
            const QString name =
                QStringLiteral("line_%1_%2").arg(QLatin1String(layout.className), QLatin1String(sample.name));
            if (!writeSeed(dir, name, line->getBuffer(), written))
                return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_udp_seeds DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 2;
    }
    // The source SFI is set before writeGroups or writeSamples builds any datagram, so every seed
    // is made with the same source.
    UdpMulticastCreator::setSourceSFI(QStringLiteral("VD0001"));
    int written = 0;
    // Only the factory entries are used here. The groups come first, and the samples are written
    // only if all four group files were.
    if (!writeGroups(dir, &written) || !writeSamples(dir, SentenceRegistry::factoryEntries(), &written))
        return 1;
    std::printf("%d seed datagrams in %s\n", written, argv[1]);
    return 0;
}
