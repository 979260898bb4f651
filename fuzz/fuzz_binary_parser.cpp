// libFuzzer target for BinaryBlockParser::parseDatagram. The input is a run of datagrams,
// each as [control byte][length, 2 bytes big-endian][bytes], fed to one fresh parser, so
// that blocks can be built up, repeated, mixed and crowded out. Control bit 0 takes a
// complete image after the datagram; bit 1 puts the binary token in front of its bytes so
// that the fuzzer reaches past the token check at once; bit 2 makes a valid header from the
// first three bytes (block identifier, number, count) and bit 3 then adds the unit's own
// descriptor, so that whole blocks, repeats and a crowded table are reached quickly with
// short inputs. Beyond not crashing, the parser's
// bookkeeping must hold after every datagram, and the whole input sent as an image and fed
// back in a mixed order must come out unchanged.
#include "binaryblockparser.h"
#include "binaryimageblock.h"
#include "binaryimagedescriptor.h"
#include "binaryimageheader.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using Result = BinaryBlockParser::DatagramResult;

void dropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

[[noreturn]] void violation(const char* what, const QByteArray& datagram)
{
    std::fprintf(stderr, "binary parser invariant broken: %s\ndatagram (%lld bytes): %s\n", what,
                 static_cast<long long>(datagram.size()), datagram.left(64).toHex(' ').constData());
    std::abort();
}

bool isRejection(Result result)
{
    return result != Result::Stored && result != Result::Duplicate;
}

void checkBookkeeping(const BinaryBlockParser& parser, const QByteArray& datagram)
{
    if (parser.getTrackedBlockCount() > BinaryBlockParser::MaxTrackedBlocks)
        violation("more blocks tracked than allowed", datagram);
    if (parser.isThereRedyImage() != (parser.getIndexOfFirstCompleteImage() >= 0))
        violation("ready flag and index of the first complete image disagree", datagram);
    if (parser.getIndexOfFirstCompleteImage() >= parser.getTrackedBlockCount())
        violation("index of a complete image beyond the tracked blocks", datagram);
}

void feed(BinaryBlockParser& parser, const QByteArray& datagram, bool take)
{
    const quint64 rejectedBefore = parser.getRejectedDatagramCount();
    const Result result = parser.parseDatagram(datagram);
    if (parser.getRejectedDatagramCount() != rejectedBefore + (isRejection(result) ? 1 : 0))
        violation("rejection count does not follow the result", datagram);
    if (!isRejection(result) &&
        (datagram.size() < BinaryImageHeader::headerLength ||
         datagram.size() > BinaryImageHeader::datagramLength || !BinaryImageHeader::hasBinaryToken(datagram)))
        violation("malformed datagram accepted", datagram);
    checkBookkeeping(parser, datagram);

    if (!take || !parser.isThereRedyImage())
        return;
    const int tracked = parser.getTrackedBlockCount();
    const QByteArray image = parser.takeCompleteImage();
    if (image.isNull())
        violation("ready image taken as none", datagram);
    if (image.size() > qsizetype{BinaryImageBlock::MaxDatagramCount} * BinaryImageHeader::maxFragmentLength)
        violation("image larger than its datagrams can carry", datagram);
    if (parser.getTrackedBlockCount() != tracked - 1)
        violation("taken block not forgotten", datagram);
    checkBookkeeping(parser, datagram);
}

// Header from [identifier, number, count], the descriptor when asked, then the rest.
QByteArray madeUp(const QByteArray& bytes, bool withDescriptor)
{
    const BinaryImageHeader header(QStringLiteral("RaUdP"), QStringLiteral("VD0001"),
                                   QStringLiteral("XXXXXX"), static_cast<quint8>(bytes.at(0)),
                                   static_cast<quint8>(bytes.at(2)));
    QByteArray datagram = header.getHeader(static_cast<quint8>(bytes.at(1)));
    if (withDescriptor)
        datagram.append(BinaryImageDescriptor(static_cast<quint32>(bytes.size())).toByteArray());
    return datagram + bytes.mid(3);
}

// The input as one image: every datagram once, in an order the input picks, the last one
// completing it.
void roundTrip(const QByteArray& data)
{
    const BinaryImageBlock block(data, QStringLiteral("VD0001"), QStringLiteral("XXXXXX"),
                                 QStringLiteral("RaUdP"));
    const quint32 count = block.getDatagramCount();
    const quint32 start = data.isEmpty() ? 0 : static_cast<quint8>(data.at(0)) % count;
    BinaryBlockParser parser;
    for (quint32 i = 0; i < count; ++i) {
        const QByteArray datagram = block.getDatagram((start + i) % count);
        if (parser.isThereRedyImage())
            violation("image complete before its last datagram", datagram);
        if (parser.parseDatagram(datagram) != Result::Stored)
            violation("own datagram not stored", datagram);
        if (parser.parseDatagram(datagram) != Result::Duplicate)
            violation("own datagram repeated not a duplicate", datagram);
    }
    if (parser.takeCompleteImage() != data)
        violation("image changed on its way through", data);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every rejection is traced; at this rate the trace would be all the fuzzer does.
    qInstallMessageHandler(dropMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    BinaryBlockParser parser;
    qsizetype at = 0;
    while (at < input.size()) {
        const quint8 control = static_cast<quint8>(input.at(at));
        qsizetype length = input.size() - at - 1;
        if (length >= 2) {
            length = std::min<qsizetype>(
                (static_cast<quint8>(input.at(at + 1)) << 8 | static_cast<quint8>(input.at(at + 2))),
                input.size() - at - 3);
            at += 3;
        } else {
            at += 1;
        }
        QByteArray datagram = input.mid(at, length);
        at += length;
        if (control & 2)
            datagram.prepend(QByteArray(BinaryImageHeader::binaryToken) + '\0');
        if ((control & 4) && datagram.size() >= 3)
            datagram = madeUp(datagram, control & 8);
        feed(parser, datagram, control & 1);
    }
    roundTrip(input);
    return 0;
}
