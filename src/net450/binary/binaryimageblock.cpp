/*
 * Cuts an image into fragments for sending, and rebuilds one from received fragments. The sending
 * constructor takes an identifier and leaves room for the descriptor in the first fragment. It
 * also builds the header that getDatagram() puts in front of each fragment. The receiving
 * constructor makes empty slots from a header's count, which addDataFragment() fills while
 * fragmentReceived and dataFragmentsCount track completeness. getImageData() joins the slots in
 * order, and every block takes its identifier from one atomic counter shared by the whole process.
 */
#include "binaryimageblock.h"

#include "binaryimagehelpernamespace.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <atomic>
#include <limits>

Q_LOGGING_CATEGORY(lcBinaryImageBlock, "net450.binaryimageblock")

using namespace BinaryImageHelperNamespace;

namespace {
constexpr quint32 NeverUsedId = std::numeric_limits<quint32>::max();

std::atomic<quint32>& blockIdCounter()
{
    // Seeded once, on the first call; the initialisation of a function-local static is thread-safe
    // in C++.
    static std::atomic<quint32> counter{QRandomGenerator::global()->generate()};
    return counter;
}
} // namespace

BinaryImageBlock::BinaryImageBlock(const QByteArray& data, const QString& sourceSFI,
                                   const QString& destinationSFI, const QString& headerToken)
{
    if (static_cast<quint64>(data.size()) > MaxImageLength) {
        qCWarning(lcBinaryImageBlock)
            << "image of" << data.size() << "bytes not sent, limit" << MaxImageLength;
        return;
    }
    blockID = takeNextBlockId();
    imageDescriptor = BinaryImageDescriptor(static_cast<quint32>(data.size()));

    // The first fragment is shorter by the descriptor that datagram 0 also carries. With 1366
    // bytes per fragment and a 39-byte descriptor, first is 1327, so 3000 bytes give fragments of
    // 1327, 1366 and 307. Empty data gives one empty fragment, and the loop does not run.
    const qsizetype first =
        BinaryImageHeader::maxFragmentLength - static_cast<qsizetype>(imageDescriptor.getDescriptorLength());
    binrayImageDataFragments.append(data.left(first));
    for (qsizetype at = first; at < data.size(); at += BinaryImageHeader::maxFragmentLength)
        binrayImageDataFragments.append(data.mid(at, BinaryImageHeader::maxFragmentLength));
    maxSequence = static_cast<quint32>(binrayImageDataFragments.size());
    // A sending block counts every fragment as present, so isBlockComplete() holds for it.
    dataFragmentsCount = maxSequence;
    fragmentReceived.fill(true, binrayImageDataFragments.size());
    imageHeader = BinaryImageHeader(headerToken, sourceSFI, destinationSFI, blockID, maxSequence);
}

BinaryImageBlock::BinaryImageBlock(const BinaryImageHeader& header)
    : blockID(header.getBlockID()), imageHeader(header)
{
    const quint32 count = header.getDatagramCount();
    if (count > MaxDatagramCount)
        return;
    maxSequence = count;
    binrayImageDataFragments.resize(count);
    fragmentReceived.fill(false, count);
}

QByteArray BinaryImageBlock::getDatagram(quint32 number) const
{
    if (number >= maxSequence)
        return QByteArray();
    QByteArray datagram = imageHeader.getHeader(number);
    if (number == 0)
        datagram.append(imageDescriptor.toByteArray());
    datagram.append(binrayImageDataFragments.at(number));
    return datagram;
}

bool BinaryImageBlock::addDataFragment(const QByteArray& fragment, quint32 number)
{
    // The range check comes before at(), so an out-of-range number never indexes the list.
    if (number >= maxSequence || fragmentReceived.at(number) ||
        fragment.size() > BinaryImageHeader::maxFragmentLength)
        return false;
    binrayImageDataFragments[number] = fragment;
    fragmentReceived[number] = true;
    ++dataFragmentsCount;
    return true;
}

bool BinaryImageBlock::hasDataFragment(quint32 number) const
{
    return number < maxSequence && fragmentReceived.at(number);
}

QByteArray BinaryImageBlock::getImageData() const
{
    qsizetype size = 0;
    for (const QByteArray& fragment : binrayImageDataFragments)
        size += fragment.size();
    QByteArray data;
    data.reserve(size);
    for (const QByteArray& fragment : binrayImageDataFragments)
        data.append(fragment);
    return data;
}

quint32 BinaryImageBlock::takeNextBlockId()
{
    std::atomic<quint32>& counter = blockIdCounter();
    quint32 current = counter.load();
    quint32 id;
    do {
        // Skips the largest value. On failure, compare_exchange_weak reloads current (after a
        // change by another thread or a spurious failure), so the loop retries with the fresh
        // value.
        id = current == NeverUsedId ? 0 : current;
    } while (!counter.compare_exchange_weak(current, id + 1));
    return id;
}

void BinaryImageBlock::setBlockIdCounter(quint32 value)
{
    blockIdCounter().store(value);
}

quint32 BinaryImageBlock::getBlockIdCounter()
{
    return blockIdCounter().load();
}
