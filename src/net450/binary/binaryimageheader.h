// The 34-byte header that opens every datagram of a binary image: token "RaUdP" and a zero
// byte, version, source and destination SFIs, message type, block identifier, the
// datagram's number within the block and the block's number of datagrams.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <optional>

// A plain value; built and read in the main thread, where the multicast socket lives.
class BinaryImageHeader
{
public:
    static constexpr int headerLength = 34;
    static constexpr quint16 headerVersion = 1;
    // Token up to the block identifier: the same in every datagram of a block.
    static constexpr int headerBaseLength = 26;
    static constexpr int tokenLength = 5;
    static constexpr int sfiLength = 6;
    static constexpr quint16 imageMessageType = 1;
    static constexpr const char* binaryToken = "RaUdP";
    // Size of every datagram but the last of a block; receivers refuse larger ones.
    static constexpr int datagramLength = 1400;
    static constexpr int maxFragmentLength = datagramLength - headerLength;

    BinaryImageHeader() = default;
    // Version 1, message type 1. The token is cut or zero-padded to 5 bytes and the SFIs
    // to 6 (Latin-1).
    BinaryImageHeader(const QString& headerToken, const QString& sourceSFI, const QString& destinationSFI,
                      quint32 blockID, quint32 datagramCount);

    // Whether the bytes open with the token and its zero byte.
    static bool hasBinaryToken(QByteArrayView datagram);
    // The fields of the first 34 bytes, nothing when there are fewer. The values are not
    // judged here: that is the receiver's business.
    static std::optional<BinaryImageHeader> fromDatagram(QByteArrayView datagram);

    QByteArray getHeaderBase() const;
    // The whole header of datagram `datagramNumber` of the block.
    QByteArray getHeader(quint32 datagramNumber) const;

    QString getHeaderToken() const;
    quint16 getVersion() const { return m_version; }
    QString getSourceSFI() const;
    QString getDestinationSFI() const;
    quint16 getMessageType() const { return m_messageType; }
    quint32 getBlockID() const { return m_blockID; }
    // Of the datagram the header was read from; 0 for a header built for sending.
    quint32 getDatagramNumber() const { return m_datagramNumber; }
    quint32 getDatagramCount() const { return m_datagramCount; }

private:
    // Raw field bytes, so that a received header is given back exactly as it came.
    QByteArray m_token = QByteArray(tokenLength, '\0');
    quint16 m_version = headerVersion;
    QByteArray m_sourceSFI = QByteArray(sfiLength, '\0');
    QByteArray m_destinationSFI = QByteArray(sfiLength, '\0');
    quint16 m_messageType = imageMessageType;
    quint32 m_blockID = 0;
    quint32 m_datagramNumber = 0;
    quint32 m_datagramCount = 0;
};
