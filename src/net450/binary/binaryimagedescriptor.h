// The image descriptor that follows the header in datagram 0 of a binary image: its own
// length, the image length, acquisition status, device, channel, the data type and a
// status text, both texts closed by a zero byte.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <optional>

// A plain value; built and read in the main thread, where the multicast socket lives.
class BinaryImageDescriptor
{
public:
    // Bytes before the data type.
    static constexpr int fixedLength = 13;
    static constexpr const char* octetStream = "application/octet-stream";
    // The data-type length is one byte and counts the zero byte.
    static constexpr int maxDataTypeLength = 254;

    // Image length 0, status, device and channel 0, "application/octet-stream", no status
    // text: the descriptor of the unit's own blocks, 39 bytes long.
    BinaryImageDescriptor() = default;
    explicit BinaryImageDescriptor(quint32 imageLength) : m_imageLength(imageLength) {}

    // Reads a descriptor from the bytes that follow the header. Nothing when its lengths do
    // not fit: fewer than 13 bytes, a descriptor length beyond the bytes given, a data-type
    // length of 0 or one running past the descriptor length.
    static std::optional<BinaryImageDescriptor> fromBytes(QByteArrayView bytes);

    // 13 + data-type length + status length, as written by toByteArray().
    quint32 getDescriptorLength() const;
    // The descriptor length field of a descriptor read by fromBytes(): the bytes it takes in
    // its datagram, whatever its texts hold. 0 for one built here.
    quint32 getDescriptorLengthAsRead() const { return m_lengthAsRead; }
    QByteArray toByteArray() const;

    quint32 getImageLength() const { return m_imageLength; }
    quint16 getStatusOfAcquisition() const { return m_statusOfAcquisition; }
    quint8 getDevice() const { return m_device; }
    quint8 getChannel() const { return m_channel; }
    QString getDataType() const { return m_dataType; }
    QString getStatusText() const { return m_statusText; }

    void setImageLength(quint32 length) { m_imageLength = length; }
    // Cut to 254 Latin-1 characters so that its length and zero byte fit their field.
    void setDataType(const QString& dataType) { m_dataType = dataType.left(maxDataTypeLength); }
    void setStatusText(const QString& text) { m_statusText = text; }

private:
    quint32 m_imageLength = 0;
    quint16 m_statusOfAcquisition = 0;
    quint8 m_device = 0;
    quint8 m_channel = 0;
    QString m_dataType = QString::fromLatin1(octetStream);
    QString m_statusText;
    quint32 m_lengthAsRead = 0;
};
