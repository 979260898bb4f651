// Writes inputs for the binary-image fuzzer into a directory, one file each, as its starting
// corpus: datagrams cut by the unit's own block builder, each framed as the fuzzer reads them
// ([control byte][length, 2 bytes big-endian][datagram]). Whole blocks in order, in reverse
// order and with repeats, two blocks interleaved, a block with a datagram missing, and short
// made-up headers for the fuzzer's header shortcut. Usage: make_binary_seeds DIR
#include "binaryimageblock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdio>

namespace {

// Control bits of the fuzz target: take a complete image after the datagram; put the token
// in front; make a header from the first three bytes; add the unit's descriptor.
constexpr char Take = 1;
constexpr char MadeUpHeader = 4;
constexpr char WithDescriptor = 8;

QByteArray pattern(qsizetype size)
{
    QByteArray data(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 13 + 5) & 0xFF);
    return data;
}

QByteArray framed(char control, const QByteArray& datagram)
{
    QByteArray out;
    out.append(control);
    out.append(static_cast<char>((datagram.size() >> 8) & 0xFF));
    out.append(static_cast<char>(datagram.size() & 0xFF));
    return out + datagram;
}

QList<QByteArray> datagramsOf(quint32 id, const QByteArray& data)
{
    BinaryImageBlock::setBlockIdCounter(id);
    const BinaryImageBlock block(data, QStringLiteral("VD0001"), QStringLiteral("XXXXXX"),
                                 QStringLiteral("RaUdP"));
    QList<QByteArray> datagrams;
    for (quint32 n = 0; n < block.getDatagramCount(); ++n)
        datagrams.append(block.getDatagram(n));
    return datagrams;
}

QByteArray run(const QList<QByteArray>& datagrams)
{
    QByteArray out;
    for (const QByteArray& datagram : datagrams)
        out += framed(Take, datagram);
    return out;
}

bool writeSeed(const QDir& dir, const QString& name, const QByteArray& bytes, int* written)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    ++*written;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 2;
    }

    const QList<QByteArray> small = datagramsOf(1, "ab");
    const QList<QByteArray> three = datagramsOf(2, pattern(3000));
    const QList<QByteArray> other = datagramsOf(3, pattern(1400));
    QList<QByteArray> reversed = three;
    std::reverse(reversed.begin(), reversed.end());
    QList<QByteArray> repeated;
    for (const QByteArray& datagram : three)
        repeated << datagram << datagram;
    QList<QByteArray> interleaved;
    for (qsizetype i = 0; i < std::max(three.size(), other.size()); ++i) {
        if (i < three.size())
            interleaved << three.at(i);
        if (i < other.size())
            interleaved << other.at(i);
    }
    const QList<QByteArray> missing = {three.at(0), three.at(2)};
    // Identifier, number, count and a few data bytes; the second with the descriptor.
    const QByteArray madeUp = framed(MadeUpHeader, QByteArray("\x07\x01\x02xyz", 6)) +
                              framed(MadeUpHeader | WithDescriptor | Take, QByteArray("\x07\x00\x02"
                                                                                      "abc",
                                                                                      6));

    int written = 0;
    const bool ok = writeSeed(dir, QStringLiteral("one_datagram"), run(small), &written) &&
                    writeSeed(dir, QStringLiteral("three_in_order"), run(three), &written) &&
                    writeSeed(dir, QStringLiteral("three_reversed"), run(reversed), &written) &&
                    writeSeed(dir, QStringLiteral("three_repeated"), run(repeated), &written) &&
                    writeSeed(dir, QStringLiteral("two_interleaved"), run(interleaved), &written) &&
                    writeSeed(dir, QStringLiteral("one_missing"), run(missing), &written) &&
                    writeSeed(dir, QStringLiteral("made_up_headers"), madeUp, &written);
    if (!ok)
        return 1;
    std::printf("%d seed inputs in %s\n", written, argv[1]);
    return 0;
}
