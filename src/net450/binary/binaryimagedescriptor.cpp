/*
 * Reads and writes the image descriptor: a 13-byte fixed part, then a data type and a status text,
 * each closed by a zero byte. fromBytes() checks the declared lengths against the bytes before it
 * slices anything. toByteArray() writes the length that getDescriptorLength() computes, so the two
 * agree for a descriptor built here.
 */
#include "binaryimagedescriptor.h"

#include "binaryimagehelpernamespace.h"

using namespace BinaryImageHelperNamespace;

namespace {
constexpr int LengthAt = 0;
constexpr int ImageLengthAt = 4;
constexpr int StatusAt = 8;
constexpr int DeviceAt = 10;
constexpr int ChannelAt = 11;
constexpr int DataTypeLengthAt = 12;

// Text of a field closed by a zero byte; a sender that left the zero byte out still gets
// its text read up to the end of the field.
QString fieldText(QByteArrayView field)
{
    const qsizetype end = field.indexOf('\0');
    return QString::fromLatin1(end < 0 ? field : field.first(end));
}
} // namespace

std::optional<BinaryImageDescriptor> BinaryImageDescriptor::fromBytes(QByteArrayView bytes)
{
    if (bytes.size() < fixedLength)
        return std::nullopt;
    // 64-bit arithmetic: the length fields come off the network and may hold anything.
    const qint64 length = byteArrayToUint(bytes.sliced(LengthAt, 4));
    const qint64 dataTypeLength = static_cast<quint8>(bytes[DataTypeLengthAt]);
    // These checks keep every slice below in bounds. For example, length 39 with a data-type
    // length of 25 takes the data type from bytes 13 to 37 and a one-byte status from byte 38;
    // fixedLength + dataTypeLength ≤ length keeps the status slice from having a negative size.
    if (length > bytes.size() || dataTypeLength == 0 || fixedLength + dataTypeLength > length)
        return std::nullopt;

    BinaryImageDescriptor descriptor;
    // Kept as read, so the caller can find where the image bytes begin, whatever the texts decode
    // to.
    descriptor.m_lengthAsRead = static_cast<quint32>(length);
    descriptor.m_imageLength = byteArrayToUint(bytes.sliced(ImageLengthAt, 4));
    descriptor.m_statusOfAcquisition = static_cast<quint16>(byteArrayToUint(bytes.sliced(StatusAt, 2)));
    descriptor.m_device = static_cast<quint8>(bytes[DeviceAt]);
    descriptor.m_channel = static_cast<quint8>(bytes[ChannelAt]);
    descriptor.m_dataType = fieldText(bytes.sliced(fixedLength, dataTypeLength));
    descriptor.m_statusText =
        fieldText(bytes.sliced(fixedLength + dataTypeLength, length - fixedLength - dataTypeLength));
    return descriptor;
}

quint32 BinaryImageDescriptor::getDescriptorLength() const
{
    // Each +1 is a closing zero byte; the Latin-1 size equals the character count. The default
    // gives 13 + 24 + 1 + 0 + 1 = 39.
    return static_cast<quint32>(fixedLength + m_dataType.toLatin1().size() + 1 +
                                m_statusText.toLatin1().size() + 1);
}

QByteArray BinaryImageDescriptor::toByteArray() const
{
    const QByteArray dataType = m_dataType.toLatin1();
    QByteArray out;
    out.reserve(static_cast<qsizetype>(getDescriptorLength()));
    out.append(uintToByteArray(getDescriptorLength(), 4));
    out.append(uintToByteArray(m_imageLength, 4));
    out.append(uintToByteArray(m_statusOfAcquisition, 2));
    out.append(static_cast<char>(m_device));
    out.append(static_cast<char>(m_channel));
    // The length byte counts the zero byte; setDataType() caps the text at 254 so that this stays
    // at or below 255.
    out.append(static_cast<char>(dataType.size() + 1));
    out.append(dataType);
    out.append('\0');
    out.append(m_statusText.toLatin1());
    out.append('\0');
    return out;
}
