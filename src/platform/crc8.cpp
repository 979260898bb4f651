/*
 * Computes and checks NMEA checksums as the exclusive-or of all bytes. Results are formatted
 * through a 256-entry table of two-digit upper-case hex strings, built once on first use, so
 * hexByte hands out shared strings.
 */
#include "crc8.h"

#include <array>

namespace {
const std::array<QString, 256>& hexTable()
{
    static const std::array<QString, 256> table = [] {
        std::array<QString, 256> t;
        const char* digits = "0123456789ABCDEF";
        for (int i = 0; i < 256; ++i) {
            const char text[2] = {digits[i >> 4], digits[i & 0x0F]};
            t[static_cast<size_t>(i)] = QString::fromLatin1(text, 2);
        }
        return t;
    }();
    return table;
}

// Accepts both letter cases; -1 marks a character that is not a hex digit.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}
} // namespace

QString CRC8::hexByte(unsigned char value)
{
    return hexTable()[value];
}

QString CRC8::calculateChecksum(const char* bytes, int length)
{
    unsigned char sum = 0;
    for (int i = 0; i < length; ++i)
        sum ^= static_cast<unsigned char>(bytes[i]);
    return hexByte(sum);
}

unsigned char CRC8::checksumByte(QStringView text)
{
    unsigned char sum = 0;
    for (QChar c : text)
        sum ^= static_cast<unsigned char>(c.unicode() & 0xFF);
    return sum;
}

QString CRC8::calculateChecksum(QStringView text)
{
    return hexByte(checksumByte(text));
}

int CRC8::validateCrc(QStringView text)
{
    // Worked case: in "AB*03" the star is at 2, which equals 5 - 3; 'A' (0x41) xor 'B' (0x42) is
    // 0x03, so the result is 0.
    const qsizetype star = text.indexOf(QLatin1Char('*'));
    if (star < 0)
        return 1;
    if (star != text.size() - 3)
        return -2;
    const int high = hexValue(text[star + 1]);
    const int low = hexValue(text[star + 2]);
    if (high < 0 || low < 0)
        return -1;
    // Every character before the star counts, so the text must already begin after the sentence's
    // start character.
    const unsigned char sum = checksumByte(text.left(star));
    return sum == static_cast<unsigned char>(high * 16 + low) ? 0 : -1;
}
