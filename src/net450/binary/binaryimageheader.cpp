/*
 * Builds and parses the 34-byte header in front of each datagram. Text fields are kept as raw
 * fixed-width bytes: the constructor pads them, fromDatagram() copies them as they came, and only
 * the getters decode them. Numbers go big-endian through the helper namespace. getHeader() is
 * getHeaderBase() plus the datagram number and count, so one header object serves every datagram
 * of a block.
 */
#include "binaryimageheader.h"

#include "binaryimagehelpernamespace.h"

using namespace BinaryImageHelperNamespace;

namespace {
// Field offsets within the header.
constexpr int TokenAt = 0;
// The token takes bytes 0 to 4 and its zero byte sits at 5, so the version starts at 6.
constexpr int VersionAt = 6;
constexpr int SourceAt = 8;
constexpr int DestinationAt = 14;
constexpr int TypeAt = 20;
constexpr int BlockAt = 22;
constexpr int NumberAt = 26;
constexpr int CountAt = 30;
// Ties the offsets to the class's length constants: changing a field width without updating the
// offsets fails to compile.
static_assert(NumberAt == BinaryImageHeader::headerBaseLength);
static_assert(CountAt + 4 == BinaryImageHeader::headerLength);

// Text of a zero-padded field: up to its first zero byte.
QString fieldText(const QByteArray& field)
{
    const qsizetype end = field.indexOf('\0');
    return QString::fromLatin1(end < 0 ? field : field.left(end));
}
} // namespace

BinaryImageHeader::BinaryImageHeader(const QString& headerToken, const QString& sourceSFI,
                                     const QString& destinationSFI, quint32 blockID, quint32 datagramCount)
    : m_token(byteArrayFixLength(headerToken.toLatin1(), tokenLength)),
      m_sourceSFI(byteArrayFixLength(sourceSFI.toLatin1(), sfiLength)),
      m_destinationSFI(byteArrayFixLength(destinationSFI.toLatin1(), sfiLength)), m_blockID(blockID),
      m_datagramCount(datagramCount)
{}

bool BinaryImageHeader::hasBinaryToken(QByteArrayView datagram)
{
    // The size test guarantees that byte 5 exists before it is read.
    return datagram.size() > tokenLength && datagram.first(tokenLength) == QByteArrayView(binaryToken) &&
           datagram[tokenLength] == '\0';
}

std::optional<BinaryImageHeader> BinaryImageHeader::fromDatagram(QByteArrayView datagram)
{
    if (datagram.size() < headerLength)
        return std::nullopt;
    BinaryImageHeader header;
    // Only the 5 token bytes are kept; getHeaderBase() writes a zero byte in place of byte 5.
    header.m_token = datagram.sliced(TokenAt, tokenLength).toByteArray();
    header.m_version = static_cast<quint16>(byteArrayToUint(datagram.sliced(VersionAt, 2)));
    header.m_sourceSFI = datagram.sliced(SourceAt, sfiLength).toByteArray();
    header.m_destinationSFI = datagram.sliced(DestinationAt, sfiLength).toByteArray();
    header.m_messageType = static_cast<quint16>(byteArrayToUint(datagram.sliced(TypeAt, 2)));
    header.m_blockID = byteArrayToUint(datagram.sliced(BlockAt, 4));
    header.m_datagramNumber = byteArrayToUint(datagram.sliced(NumberAt, 4));
    header.m_datagramCount = byteArrayToUint(datagram.sliced(CountAt, 4));
    return header;
}

QByteArray BinaryImageHeader::getHeaderBase() const
{
    QByteArray base;
    base.reserve(headerLength);
    // m_token is 5 bytes here (padded by the constructor or sliced by fromDatagram()), so the base
    // comes to 26 bytes.
    base.append(m_token);
    base.append('\0');
    base.append(uintToByteArray(m_version, 2));
    base.append(m_sourceSFI);
    base.append(m_destinationSFI);
    base.append(uintToByteArray(m_messageType, 2));
    base.append(uintToByteArray(m_blockID, 4));
    return base;
}

QByteArray BinaryImageHeader::getHeader(quint32 datagramNumber) const
{
    QByteArray header = getHeaderBase();
    // 26 + 4 + 4 = 34 bytes, the full header.
    header.append(uintToByteArray(datagramNumber, 4));
    header.append(uintToByteArray(m_datagramCount, 4));
    return header;
}

QString BinaryImageHeader::getHeaderToken() const
{
    return fieldText(m_token);
}

QString BinaryImageHeader::getSourceSFI() const
{
    return fieldText(m_sourceSFI);
}

QString BinaryImageHeader::getDestinationSFI() const
{
    return fieldText(m_destinationSFI);
}
