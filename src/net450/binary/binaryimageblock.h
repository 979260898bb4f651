// One binary image cut into datagrams: built whole from data for sending, or filled
// fragment by fragment while its datagrams arrive. Also hands out the block identifiers.
#pragma once

#include "binaryimagedescriptor.h"
#include "binaryimageheader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// A plain value; built and filled in the main thread, where the multicast socket lives.
// Only the identifier counter is shared, and it is atomic.
class BinaryImageBlock
{
public:
    // Largest image sent or accepted. It bounds what one block may make the receiver hold,
    // whatever a header claims.
    static constexpr quint32 MaxImageLength = 4 * 1024 * 1024;
    static constexpr quint32 MaxDatagramCount =
        (MaxImageLength + BinaryImageHeader::maxFragmentLength - 1) / BinaryImageHeader::maxFragmentLength +
        1;

    // For sending: takes the next block identifier and cuts the data into the fragments of
    // datagrams of at most 1400 bytes; no data gives one datagram holding only the
    // descriptor. Data longer than MaxImageLength gives no datagrams (and takes no
    // identifier): no receiver would accept it.
    BinaryImageBlock(const QByteArray& data, const QString& sourceSFI, const QString& destinationSFI,
                     const QString& headerToken);
    // For receiving: an empty block with one empty fragment per datagram of the header's
    // count. A count of 0 or above MaxDatagramCount gives a block that takes nothing and
    // never completes.
    explicit BinaryImageBlock(const BinaryImageHeader& header);

    quint32 getDatagramCount() const { return maxSequence; }
    // Header, the descriptor in datagram 0, fragment; empty for a number out of range.
    QByteArray getDatagram(quint32 number) const;

    // Stores the fragment of datagram `number`. False (nothing stored) for a number out of
    // range, a number already received or a fragment longer than a datagram can carry.
    bool addDataFragment(const QByteArray& fragment, quint32 number);
    bool hasDataFragment(quint32 number) const;
    // Every datagram received, and there is at least one.
    bool isBlockComplete() const { return maxSequence != 0 && dataFragmentsCount == maxSequence; }
    void setBinaryImageDescriptor(const BinaryImageDescriptor& descriptor) { imageDescriptor = descriptor; }
    const BinaryImageDescriptor& getBinaryImageDescriptor() const { return imageDescriptor; }
    const BinaryImageHeader& getBinaryImageHeader() const { return imageHeader; }
    quint32 getBlockID() const { return blockID; }
    quint32 getDataFragmentsCount() const { return dataFragmentsCount; }
    // The fragments in order, concatenated.
    QByteArray getImageData() const;

    // The process-wide identifier counter, seeded at random on first use so that a restarted
    // unit does not reuse the identifiers of its previous run. Taking one returns the counter
    // and advances it; the largest value is never handed out (the counter passes from
    // 4294967294 to 0).
    static quint32 takeNextBlockId();
    // Sets where the counter goes on from (a test, a replay with known identifiers).
    static void setBlockIdCounter(quint32 value);
    static quint32 getBlockIdCounter();

private:
    quint32 blockID = 0;
    quint32 maxSequence = 0;
    BinaryImageHeader imageHeader;
    BinaryImageDescriptor imageDescriptor;
    QList<QByteArray> binrayImageDataFragments;
    // A fragment may be empty, so an empty array cannot mark one as missing.
    QList<bool> fragmentReceived;
    quint32 dataFragmentsCount = 0;
};
