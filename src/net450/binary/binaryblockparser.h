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
    };

    // The process-wide parser, created on first use.
    static BinaryBlockParser* getInstance();
    // The process uses getInstance(); a test builds its own.
    BinaryBlockParser() = default;

    DatagramResult parseDatagram(const QByteArray& datagram);

    bool isThereRedyImage() const { return getIndexOfFirstCompleteImage() >= 0; }
    // Index among the tracked blocks of the complete one finished longest ago; -1 if none.
    int getIndexOfFirstCompleteImage() const;
    // The data of that block, which is then forgotten; a null array when none is complete.
    QByteArray takeCompleteImage();

    int getTrackedBlockCount() const { return static_cast<int>(binaryImageBlocks.size()); }
    // Datagrams rejected and blocks dropped to make room, since construction.
    quint64 getRejectedDatagramCount() const { return rejectedDatagrams; }
    quint64 getDroppedBlockCount() const { return droppedBlocks; }

private:
    DatagramResult reject(DatagramResult result, const QByteArray& datagram);
    void makeRoom();

    // Parallel lists, ordered by last stored datagram (oldest first).
    QList<BinaryImageBlock> binaryImageBlocks;
    QList<quint32> binaryImageBlockIDs;
    quint64 rejectedDatagrams = 0;
    quint64 droppedBlocks = 0;
};
