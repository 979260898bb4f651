// Byte-level helpers of the binary image transfer: unsigned integers to and from big-endian
// bytes, byte order changes and fixed-width text fields.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

// Free functions without state; usable from any thread.
namespace BinaryImageHelperNamespace {

// The value big-endian in `width` bytes: a wider field gets zero bytes in front, a narrower
// one loses the value's leading bytes. A width below 1 gives an empty array.
QByteArray uintToByteArray(quint32 value, int width);

// The inverse of uintToByteArray: the bytes read big-endian. Only the last four bytes
// count, so a wider field padded in front reads back as its value; no bytes read as 0.
quint32 byteArrayToUint(QByteArrayView bytes);

QByteArray reverseByteOrder(QByteArrayView bytes);

// The bytes of a value stored in the host's order, rearranged into the given order
// (unchanged when the host already uses it).
QByteArray toBigEndian(QByteArrayView hostOrder);
QByteArray toLittleEndian(QByteArrayView hostOrder);

// Exactly `length` bytes: cut on the right, or padded on the right with zero bytes (the
// way the header carries its SFIs).
QByteArray byteArrayFixLength(QByteArrayView bytes, int length);

} // namespace BinaryImageHelperNamespace
