// Reassembles the binary images that arrive on the multicast group, block by block
// identifier, from datagrams in any order. Every datagram is treated as hostile: whatever
// does not fit the format is counted and dropped, and the memory held stays bounded.
#pragma once

#include "binaryimageblock.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// Lives in the main thread: the multicast socket hands it every datagram that is not text.
class BinaryBlockParser
{
public:
    // Blocks held at once. A new block identifier arriving when they are all taken makes
    // room by dropping the complete block finished longest ago, or else the incomplete
    // block that has waited longest for a datagram: lost datagrams are never repeated.
    static constexpr int MaxTrackedBlocks = 10;
    // An incomplete block that has had no new datagram for this long never completes (lost
    // datagrams are never repeated) and is dropped.
    static constexpr qint64 StaleBlockMs = 30000;
    // Data all incomplete blocks may hold together; a datagram that would go beyond is
    // refused (and counted), so made-up blocks that never complete cannot fill the memory.
    static constexpr qsizetype MaxIncompleteBytes = 4 * 1024 * 1024;

    enum class DatagramResult
    {
        Stored,
        // A datagram already received, or one of a block already complete; not an error.
        Duplicate,
        // The rest are rejections, counted.
        TooShort,
        TooLong,
        WrongToken,
        // Count 0 or above BinaryImageBlock::MaxDatagramCount.
        BadCount,
        // Datagram number not below the count.
        BadNumber,
        // Datagram 0 whose descriptor lengths do not fit the datagram.
        BadDescriptor,
        // A count other than the one of the block of the same identifier.
        CountMismatch,
        // Incomplete blocks already hold MaxIncompleteBytes.
        OverMemoryLimit,
    };

    // The process-wide parser, created on first use.
    static BinaryBlockParser* getInstance();
    // The process uses getInstance(); a test builds its own.
    BinaryBlockParser() = default;

    // Drops stale incomplete blocks first (see dropStaleBlocks).
    DatagramResult parseDatagram(const QByteArray& datagram);
    // Drops every incomplete block without a new datagram for more than StaleBlockMs (on the
    // unit's clock); the socket calls it once a second, so they go also when nothing arrives.
    void dropStaleBlocks();

    bool isThereRedyImage() const { return getIndexOfFirstCompleteImage() >= 0; }
    // Index among the tracked blocks of the complete one finished longest ago; -1 if none.
    int getIndexOfFirstCompleteImage() const;
    // The data of that block, which is then forgotten; a null array when none is complete.
    QByteArray takeCompleteImage();

    int getTrackedBlockCount() const { return static_cast<int>(binaryImageBlocks.size()); }
    // Datagrams rejected and blocks dropped to make room, since construction.
    quint64 getRejectedDatagramCount() const { return rejectedDatagrams; }
    quint64 getDroppedBlockCount() const { return droppedBlocks; }
    // Incomplete blocks dropped for staleness, and datagrams refused for the memory limit
    // (also counted among the rejected).
    quint64 getStaleBlockCount() const { return staleBlocks; }
    quint64 getRefusedForMemoryCount() const { return refusedForMemory; }
    // Fragment bytes held by incomplete blocks.
    qsizetype getIncompleteBytes() const { return incompleteBytes; }

private:
    DatagramResult reject(DatagramResult result, const QByteArray& datagram);
    void makeRoom();
    void removeBlock(qsizetype index);

    // Parallel lists, ordered by last stored datagram (oldest first).
    QList<BinaryImageBlock> binaryImageBlocks;
    QList<quint32> binaryImageBlockIDs;
    // Time of each block's last stored datagram, and the fragment bytes it holds.
    QList<qint64> blockLastMs;
    QList<qsizetype> blockBytes;
    qsizetype incompleteBytes = 0;
    quint64 rejectedDatagrams = 0;
    quint64 droppedBlocks = 0;
    quint64 staleBlocks = 0;
    quint64 refusedForMemory = 0;
};
