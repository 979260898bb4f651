// NMEA checksum: exclusive-or of the bytes between the start character and "*",
// written as two upper-case hexadecimal digits.
#pragma once

#include <QString>
#include <QStringView>

class CRC8
{
public:
    static QString calculateChecksum(const char* bytes, int length);
    static QString calculateChecksum(QStringView text);
    // Raw checksum byte of a text; characters count by their low eight bits.
    static unsigned char checksumByte(QStringView text);
    // Two upper-case hex digits of a checksum byte (a shared, allocation-free string).
    static QString hexByte(unsigned char value);
    // 1: no "*"; -2: "*" is not the third character from the end; 0: match; -1: mismatch.
    static int validateCrc(QStringView text);
};
