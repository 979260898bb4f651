/*
 * Reassembles binary images from datagrams. parseDatagram checks size, token, count, number and,
 * for datagram 0, the descriptor. It then stores the fragment in the block with its identifier,
 * creating the block, and making room first, when the identifier is new. Four parallel lists hold
 * the blocks, their identifiers, last-store times and byte counts in the same order, so one index
 * names one block. Every removal goes through removeBlock, which keeps the lists aligned and
 * incompleteBytes right. Callers poll takeCompleteImage, and dropStaleBlocks ages out blocks that
 * stopped receiving.
 */
#include "binaryblockparser.h"

#include "binaryimagedescriptor.h"
#include "binaryimageheader.h"
#include "clock.h"

#include <QLoggingCategory>

// Rejections go to this trace and not to the service log: a flood of bad datagrams must
// not fill the log.
Q_LOGGING_CATEGORY(lcBinary, "net450.binary", QtInfoMsg)

namespace {
// Gives each result the text shown in the debug trace; the final return only covers a value
// outside the enum.
const char* reason(BinaryBlockParser::DatagramResult result)
{
    using R = BinaryBlockParser::DatagramResult;
    switch (result) {
    case R::Stored:
        return "stored";
    case R::Duplicate:
        return "duplicate";
    case R::TooShort:
        return "shorter than the header";
    case R::TooLong:
        return "longer than a datagram";
    case R::WrongToken:
        return "wrong token";
    case R::BadCount:
        return "datagram count out of range";
    case R::BadNumber:
        return "datagram number not below the count";
    case R::BadDescriptor:
        return "descriptor does not fit";
    case R::CountMismatch:
        return "count differs from its block's";
    case R::OverMemoryLimit:
        return "incomplete blocks hold too much already";
    }
    return "?";
}
} // namespace

BinaryBlockParser* BinaryBlockParser::getInstance()
{
    // A function-local static, built on the first call and initialised once even if several
    // threads call at the same time.
    static BinaryBlockParser instance;
    return &instance;
}

BinaryBlockParser::DatagramResult BinaryBlockParser::parseDatagram(const QByteArray& datagram)
{
    // Staleness is checked on every datagram as well as by the once-a-second call.
    dropStaleBlocks();
    if (datagram.size() < BinaryImageHeader::headerLength)
        return reject(DatagramResult::TooShort, datagram);
    if (datagram.size() > BinaryImageHeader::datagramLength)
        return reject(DatagramResult::TooLong, datagram);
    if (!BinaryImageHeader::hasBinaryToken(datagram))
        return reject(DatagramResult::WrongToken, datagram);

    const BinaryImageHeader header = *BinaryImageHeader::fromDatagram(datagram);
    const quint32 count = header.getDatagramCount();
    const quint32 number = header.getDatagramNumber();
    if (count == 0 || count > BinaryImageBlock::MaxDatagramCount)
        return reject(DatagramResult::BadCount, datagram);
    if (number >= count)
        return reject(DatagramResult::BadNumber, datagram);

    qsizetype fragmentAt = BinaryImageHeader::headerLength;
    std::optional<BinaryImageDescriptor> descriptor;
    if (number == 0) {
        // Only datagram 0 carries a descriptor, right after the header. Its fragment starts after
        // the descriptor as read; the fragments of the other datagrams start right after the
        // header.
        descriptor = BinaryImageDescriptor::fromBytes(QByteArrayView(datagram).sliced(fragmentAt));
        if (!descriptor)
            return reject(DatagramResult::BadDescriptor, datagram);
        fragmentAt += static_cast<qsizetype>(descriptor->getDescriptorLengthAsRead());
    }

    const quint32 id = header.getBlockID();
    qsizetype index = binaryImageBlockIDs.indexOf(id);
    if (index >= 0) {
        const BinaryImageBlock& block = binaryImageBlocks.at(index);
        // A block identifier reused with a different count is refused, so two images are never
        // mixed.
        if (block.getDatagramCount() != count)
            return reject(DatagramResult::CountMismatch, datagram);
        // Duplicates return before the memory check and are not counted as rejections.
        if (block.isBlockComplete() || block.hasDataFragment(number))
            return DatagramResult::Duplicate;
    }
    const qsizetype fragmentSize = datagram.size() - fragmentAt;
    // The limit is checked before any block is made, so a refused first datagram creates nothing.
    // With 4 MiB minus 500 bytes already held, a 1000-byte fragment is refused.
    if (incompleteBytes + fragmentSize > MaxIncompleteBytes) {
        ++refusedForMemory;
        return reject(DatagramResult::OverMemoryLimit, datagram);
    }
    if (index < 0) {
        // May remove a block and shift the indices, which is why index is only set after the
        // append.
        makeRoom();
        binaryImageBlocks.append(BinaryImageBlock(header));
        binaryImageBlockIDs.append(id);
        blockLastMs.append(0);
        blockBytes.append(0);
        index = binaryImageBlocks.size() - 1;
    }

    BinaryImageBlock& block = binaryImageBlocks[index];
    block.addDataFragment(datagram.sliced(fragmentAt), number);
    if (descriptor)
        block.setBinaryImageDescriptor(*descriptor);
    blockLastMs[index] = Clock::nowMs();
    blockBytes[index] += fragmentSize;
    // On completion the block's earlier bytes leave the total and the new fragment never enters
    // it. Three 1000-byte fragments add 1000, then 2000, and the third subtracts 3000 - 1000,
    // leaving 0.
    if (block.isBlockComplete())
        incompleteBytes -= blockBytes.at(index) - fragmentSize;
    else
        incompleteBytes += fragmentSize;
    // Most recently fed last, so that the front holds what has waited longest.
    const qsizetype last = binaryImageBlocks.size() - 1;
    // Every list moves the same way, keeping the indices aligned.
    binaryImageBlocks.move(index, last);
    binaryImageBlockIDs.move(index, last);
    blockLastMs.move(index, last);
    blockBytes.move(index, last);
    return DatagramResult::Stored;
}

int BinaryBlockParser::getIndexOfFirstCompleteImage() const
{
    // The front holds the block fed longest ago, and a block completes on its last stored
    // datagram, so the first complete block found is the one finished longest ago.
    for (qsizetype i = 0; i < binaryImageBlocks.size(); ++i)
        if (binaryImageBlocks.at(i).isBlockComplete())
            return static_cast<int>(i);
    return -1;
}

QByteArray BinaryBlockParser::takeCompleteImage()
{
    const int index = getIndexOfFirstCompleteImage();
    if (index < 0)
        return QByteArray();
    QByteArray data = binaryImageBlocks.at(index).getImageData();
    // An empty image is still an image: keep it apart from "none" (a null array).
    if (data.isNull())
        data = QByteArray("");
    removeBlock(index);
    return data;
}

void BinaryBlockParser::dropStaleBlocks()
{
    const qint64 now = Clock::nowMs();
    // Counting down keeps removeAt from skipping the element after each removed one.
    for (qsizetype i = binaryImageBlocks.size() - 1; i >= 0; --i) {
        if (binaryImageBlocks.at(i).isBlockComplete() || now - blockLastMs.at(i) <= StaleBlockMs)
            continue;
        qCDebug(lcBinary) << "incomplete block" << binaryImageBlockIDs.at(i) << "dropped after"
                          << now - blockLastMs.at(i) << "ms without a datagram";
        removeBlock(i);
        ++staleBlocks;
    }
}

void BinaryBlockParser::removeBlock(qsizetype index)
{
    // A complete block's bytes were already taken out of incompleteBytes when it completed.
    if (!binaryImageBlocks.at(index).isBlockComplete())
        incompleteBytes -= blockBytes.at(index);
    binaryImageBlocks.removeAt(index);
    binaryImageBlockIDs.removeAt(index);
    blockLastMs.removeAt(index);
    blockBytes.removeAt(index);
}

BinaryBlockParser::DatagramResult BinaryBlockParser::reject(DatagramResult result, const QByteArray& datagram)
{
    ++rejectedDatagrams;
    qCDebug(lcBinary) << "datagram of" << datagram.size() << "bytes rejected:" << reason(result);
    return result;
}

void BinaryBlockParser::makeRoom()
{
    if (binaryImageBlocks.size() < MaxTrackedBlocks)
        return;
    // A complete block is dropped first; if there is none, index 0, the incomplete block fed
    // longest ago.
    int index = getIndexOfFirstCompleteImage();
    if (index < 0)
        index = 0;
    qCDebug(lcBinary) << "block" << binaryImageBlockIDs.at(index) << "dropped to make room,"
                      << (binaryImageBlocks.at(index).isBlockComplete() ? "complete" : "incomplete");
    removeBlock(index);
    ++droppedBlocks;
}
