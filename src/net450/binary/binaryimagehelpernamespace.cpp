/*
 * Converts between unsigned integers and big-endian bytes, reverses byte order and forces fields
 * to a fixed width; every function works on copies and keeps no state.
 */
#include "binaryimagehelpernamespace.h"

#include <QSysInfo>
#include <algorithm>

namespace BinaryImageHelperNamespace {

QByteArray uintToByteArray(quint32 value, int width)
{
    if (width < 1)
        return QByteArray();
    QByteArray out(width, '\0');
    // At most four bytes come from the value. 0x01020304 at width 2 gives 03 04, and at width 6 it
    // gives 00 00 01 02 03 04.
    for (int i = 0; i < width && i < 4; ++i)
        out[width - 1 - i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
    return out;
}

quint32 byteArrayToUint(QByteArrayView bytes)
{
    quint32 value = 0;
    // Starts four bytes from the end, so 00 00 01 02 03 04 reads as 0x01020304 and the leading
    // bytes are ignored.
    for (qsizetype i = std::max<qsizetype>(0, bytes.size() - 4); i < bytes.size(); ++i)
        value = (value << 8) | static_cast<quint8>(bytes[i]);
    return value;
}

QByteArray reverseByteOrder(QByteArrayView bytes)
{
    QByteArray out = bytes.toByteArray();
    std::reverse(out.begin(), out.end());
    return out;
}

QByteArray toBigEndian(QByteArrayView hostOrder)
{
    return QSysInfo::ByteOrder == QSysInfo::BigEndian ? hostOrder.toByteArray() : reverseByteOrder(hostOrder);
}

QByteArray toLittleEndian(QByteArrayView hostOrder)
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? hostOrder.toByteArray()
                                                         : reverseByteOrder(hostOrder);
}

QByteArray byteArrayFixLength(QByteArrayView bytes, int length)
{
    if (length < 1)
        return QByteArray();
    // first() must not ask for more bytes than there are, hence the min.
    QByteArray out = bytes.first(std::min<qsizetype>(bytes.size(), length)).toByteArray();
    out.append(length - out.size(), '\0');
    return out;
}

} // namespace BinaryImageHelperNamespace
