/*
 * Turns received lines into sentence objects and converts between field text and numbers. parse
 * checks the start character and length, splits the fields in place while XORing the checksum, and
 * verifies a trailing checksum. It then splits the address into talker or manufacturer and type,
 * and hands the fields to the class registered for the type key; a decoding failure is recorded in
 * the returned object. The number readers map an empty field to the largest value of the type and
 * report success, and the writers map those same values back to empty text. Both readers and
 * writers try a fast path on plain text first and fall back to std::from_chars and std::to_chars.
 */
#include "nmeaparser.h"

#include "crc8.h"
#include "msgerr.h"
#include "msgunknown.h"
#include "sentenceregistry.h"
#include "sentencesettings.h"

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// A received line has at most 81 characters after the start character, so it cannot
// hold more fields than this.
constexpr int MAX_FIELDS = 96;
// toAscii refuses fields of this length or more, so a number field read through it has at most 63
// characters.
constexpr int NUMBER_BUFFER = 64;

// Copies a numeric field into a char buffer; false for non-ASCII text or overlong fields.
bool toAscii(QStringView text, char* buffer, int size)
{
    if (text.size() >= size)
        return false;
    const QChar* data = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = data[i].unicode();
        // NUL and non-ASCII characters can never be part of a number, so they fail the field here,
        // before from_chars.
        if (c == 0 || c > 127)
            return false;
        buffer[i] = static_cast<char>(c);
    }
    return true;
}

// Integer text: an optional sign followed by decimal digits, nothing else.
template <typename T> bool parseInteger(QStringView text, T* value)
{
    char buffer[NUMBER_BUFFER];
    if (!toAscii(text, buffer, NUMBER_BUFFER))
        return false;
    const char* begin = buffer;
    const char* end = buffer + text.size();
    // std::from_chars accepts no leading '+', so it is stepped over here.
    if (begin != end && *begin == '+')
        ++begin;
    if constexpr (std::is_unsigned_v<T>) {
        // An unsigned target refuses a minus outright.
        if (begin != end && *begin == '-')
            return false;
    }
    if (begin == end)
        return false;
    const auto result = std::from_chars(begin, end, *value, 10);
    // The whole text must be consumed: "12a" stops at 'a' and is refused, and out-of-range values
    // fail with result_out_of_range.
    return result.ec == std::errc() && result.ptr == end;
}

QString latin1(const char* text, size_t length)
{
    return QString::fromLatin1(text, static_cast<qsizetype>(length));
}

size_t formatFixed(char* buffer, size_t size, double value, int precision)
{
    // Precision is clamped to 0..20. The function returns 0 when the text does not fit in size.
    precision = std::clamp(precision, 0, 20);
    const auto result = std::to_chars(buffer, buffer + size, value, std::chars_format::fixed, precision);
    return result.ec == std::errc() ? static_cast<size_t>(result.ptr - buffer) : 0;
}

// Zero padding goes after a minus sign ("-05"), other fills before it.
QString padLeft(const char* digits, size_t length, int width, char fill)
{
    const qsizetype missing = width - static_cast<qsizetype>(length);
    if (missing <= 0)
        return latin1(digits, length);
    QString out;
    out.reserve(width);
    size_t start = 0;
    // For example, "-5" at width 3 gives "-05" with fill '0' and " -5" with fill ' '.
    if (fill == '0' && length > 0 && digits[0] == '-') {
        out.append(QLatin1Char('-'));
        start = 1;
    }
    out.append(QString(missing, QLatin1Char(fill)));
    out.append(QLatin1String(digits + start, static_cast<qsizetype>(length - start)));
    return out;
}

int hexDigit(QChar c)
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

// Talker and manufacturer identifiers repeat from line to line: each reading thread keeps
// the last few as strings, so that a sentence shares one instead of allocating its own.
QString sharedIdentifier(QStringView id)
{
    constexpr size_t SLOTS = 8;
    struct Recent
    {
        std::array<uint64_t, SLOTS> keys{};
        std::array<QString, SLOTS> texts;
        size_t next = 0;
    };
    thread_local Recent recent;
    // Longer identifiers are not cached; parse passes two or three characters.
    if (id.size() > 3)
        return id.toString();
    // The length leads, so that no key is 0 (the empty slots) or shared by two texts.
    uint64_t key = static_cast<uint64_t>(id.size());
    // For "GP", the key starts at 2, becomes (2<<16)|'G', then ((2<<16)|'G')<<16|'P'. Three
    // characters plus the length take 50 bits, so keys never overflow.
    for (QChar c : id)
        key = (key << 16) | c.unicode();
    for (size_t i = 0; i < SLOTS; ++i)
        if (recent.keys[i] == key)
            return recent.texts[i];
    // Slots are replaced round-robin, so a ninth distinct identifier overwrites the oldest one.
    const size_t slot = recent.next++ % SLOTS;
    recent.keys[slot] = key;
    recent.texts[slot] = id.toString();
    return recent.texts[slot];
}

// Blanks (spaces, tabs) that pad a number are not part of it; a blank inside it is.
QStringView withoutBlanks(QStringView text)
{
    const auto blank = [](QChar c) { return c.unicode() == u' ' || c.unicode() == u'\t'; };
    // For example, " 12\t" becomes "12", while "1 2" stays as it is and is refused by the parsers.
    while (!text.isEmpty() && blank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text;
}

// Plain decimal numbers ("-12.345", "+5", "7.") as almost every field carries them. With at
// most 15 digits the digits are an exact integer and the power of ten is exact, so the one
// division rounds exactly as a full conversion would. False sends anything else (exponents,
// long numbers, other characters) to the full conversion.
bool parsePlainDecimal(QStringView text, double* value)
{
    constexpr int MAX_DIGITS = 15;
    static constexpr double POWERS[MAX_DIGITS + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const QChar* p = text.data();
    const QChar* const end = p + text.size();
    bool negative = false;
    // The sign is handled once; after it, only digits and a single '.' are allowed.
    if (p != end && (p->unicode() == u'-' || p->unicode() == u'+'))
        negative = (p++)->unicode() == u'-';
    uint64_t digits = 0;
    int count = 0;
    int decimals = -1;
    for (; p != end; ++p) {
        const char16_t c = p->unicode();
        if (c >= u'0' && c <= u'9') {
            if (++count > MAX_DIGITS)
                return false;
            digits = digits * 10 + (c - u'0');
            if (decimals >= 0)
                ++decimals;
        } else if (c == u'.' && decimals < 0) {
            decimals = 0;
        } else {
            // A second '.', an exponent or any other character leaves the text to the full
            // conversion.
            return false;
        }
    }
    // Text that is only a sign or only '.' has no digits.
    if (count == 0)
        return false;
    // For "-12.345": digits 12345, count 5 and decimals 3 give 12345 / 1e3 = 12.345, which is then
    // negated. "7." has decimals 0 and is divided by 1.
    const double magnitude = static_cast<double>(digits) / POWERS[decimals < 0 ? 0 : decimals];
    *value = negative ? -magnitude : magnitude;
    return true;
}

// An optional sign and up to nine digits: cannot overflow an int. False for anything else.
bool parsePlainInt(QStringView text, int* value)
{
    const QChar* p = text.data();
    const QChar* const end = p + text.size();
    bool negative = false;
    if (p != end && (p->unicode() == u'-' || p->unicode() == u'+'))
        negative = (p++)->unicode() == u'-';
    // Nine digits are at most 999999999, below INT_MAX; longer text goes to parseInteger.
    if (p == end || end - p > 9)
        return false;
    int number = 0;
    for (; p != end; ++p) {
        const char16_t c = p->unicode();
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + (c - u'0');
    }
    *value = negative ? -number : number;
    return true;
}

// Fixed-point text of a float the way std::to_chars(double, fixed, precision) writes it
// (exact binary value, ties to even), done in integers for the magnitudes sentences
// carry. False for values that need the general routine.
size_t formatFixedFloat(char* buffer, float value, int precision)
{
    static constexpr uint64_t POWERS[10] = {1,      10,      100,      1000,      10000,
                                            100000, 1000000, 10000000, 100000000, 1000000000};
    // Returns 0 for anything it cannot handle, and writeFloat then uses formatFixed.
    if (precision < 0 || precision > 9 || !std::isfinite(value))
        return 0;
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    // A float has 8 exponent bits biased by 127 and 23 fraction bits; subtracting 150 instead of
    // 127 makes the mantissa an integer. Subnormals (biased 0) have no hidden bit and a fixed
    // exponent of -149.
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    uint64_t mantissa = bits & 0x7FFFFF;
    int exponent = biased - 150;
    if (biased == 0)
        exponent = -149;
    else
        mantissa |= 0x800000;
    // value = mantissa * 2^exponent; scaled = round(value * 10^precision).
    uint64_t scaled = 0;
    if (exponent >= 0) {
        // The mantissa is below 2^24, so shifting by at most 10 and multiplying by at most 10^9
        // still fits in 64 bits.
        if (exponent > 10)
            return 0;
        scaled = (mantissa << exponent) * POWERS[precision];
    } else {
        // The product stays below 2^54. With a shift of 64 or more, the scaled value is below one
        // half, so scaled stays 0.
        const uint64_t product = mantissa * POWERS[precision];
        const int shift = -exponent;
        if (shift < 64) {
            scaled = product >> shift;
            const uint64_t rest = product & ((uint64_t{1} << shift) - 1);
            const uint64_t half = uint64_t{1} << (shift - 1);
            // This rounds half to even on the dropped bits. For 0.5f at precision 1: mantissa
            // 2^23, exponent -24 and product 2^23*10, shifted by 24, give 5 with rest 0.
            if (rest > half || (rest == half && (scaled & 1) != 0))
                ++scaled;
        }
    }
    char digits[32];
    char* d = digits + sizeof digits;
    int written = 0;
    do {
        *--d = static_cast<char>('0' + scaled % 10);
        scaled /= 10;
        ++written;
    } while (scaled != 0 || written <= precision);
    char* out = buffer;
    // signbit is used instead of value < 0, so -0 and negatives that round to zero keep their
    // minus, as to_chars does.
    if (std::signbit(value))
        *out++ = '-';
    const int integerDigits = written - precision;
    for (int i = 0; i < integerDigits; ++i)
        *out++ = *d++;
    if (precision > 0) {
        *out++ = '.';
        for (int i = 0; i < precision; ++i)
            *out++ = *d++;
    }
    return static_cast<size_t>(out - buffer);
}

} // namespace

unsigned long NmeaParser::calculateMessageTypeHash(QStringView type)
{
    const qsizetype length = type.size();
    // Only the two-digit types ("01", "06") are numbers; "1" is a one-letter type like any other.
    if (length == 2) {
        unsigned long number = 0;
        bool numeric = true;
        for (QChar c : type) {
            numeric = numeric && c.unicode() >= '0' && c.unicode() <= '9';
            number = number * 10 + (c.unicode() - u'0');
        }
        if (numeric)
            return number;
    }
    unsigned long key = 0;
    for (qsizetype i = length < 3 ? 0 : length - 3; i < length; ++i)
        key = (key << 8) + (type[i].unicode() & 0xFF);
    return key;
}

NmeaMessage* NmeaParser::parse(const QString& line)
{
    QStringView w(line);

    // Anything after the two checksum characters (CR LF or noise) is dropped.
    const qsizetype firstStar = line.indexOf(QLatin1Char('*'));
    // For "$GPGGA,1*4A\r\n" the first star is at 8, so the line is cut to its first 11 characters,
    // "$GPGGA,1*4A".
    if (firstStar > 0 && w.size() > firstStar + 3)
        w = w.left(firstStar + 3);

    // Both '$' and '!' start a sentence; an empty line fails here too.
    if (w.isEmpty() || (w[0] != QLatin1Char('$') && w[0] != QLatin1Char('!')))
        return new MsgErr(START_CHARACTER_ERROR, line);
    w = w.mid(1);
    // The limit counts everything after the start character, including the checksum and any CR LF
    // that survived the cut.
    if (w.size() > 81)
        return new MsgErr(ERR_MAX_LENGTH, line);
    // Fewer than five characters are refused with the same error as a bad start character.
    if (w.size() < 5)
        return new MsgErr(START_CHARACTER_ERROR, line);
    // CR LF can only still be here when there is no checksum; with one, the cut above has already
    // removed it.
    if (w[w.size() - 2] == QLatin1Char('\r') && w[w.size() - 1] == QLatin1Char('\n'))
        w.chop(2);

    // The first "*" of the line is the first of W (W starts one character later). Fields
    // and checksum end there; a checksum is valid only as the last three characters.
    const qsizetype star = firstStar > 0 ? firstStar - 1 : -1;
    const qsizetype end = star >= 0 ? star : w.size();
    const QChar* data = w.data();
    std::array<QStringView, MAX_FIELDS> fields;
    int count = 0;
    qsizetype start = 0;
    unsigned char sum = 0;
    // One pass both splits at commas and XORs every character before '*', address included; only
    // the low byte of each character enters the sum.
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = data[i].unicode();
        sum ^= static_cast<unsigned char>(c & 0xFF);
        if (c == u',') {
            // The fields are views into line, which lives until the decode below has finished, so
            // no field text is copied.
            fields[static_cast<size_t>(count++)] = QStringView(data + start, i - start);
            start = i + 1;
        }
    }
    // The text after the last comma is the last field, so n commas give n+1 fields; a trailing
    // comma gives an empty last field.
    fields[static_cast<size_t>(count++)] = QStringView(data + start, end - start);

    QString checksumText;
    if (star >= 0) {
        // A '*' anywhere but third from the end gives -1 digits and so a checksum error, as do a
        // non-hex digit and a wrong sum.
        const int high = star == w.size() - 3 ? hexDigit(data[star + 1]) : -1;
        const int low = star == w.size() - 3 ? hexDigit(data[star + 2]) : -1;
        if (high < 0 || low < 0 || sum != high * 16 + low)
            return new MsgErr(CHECKSUM_ERROR, line);
        // Share the upper-case text instead of allocating a copy of the received one.
        const QString upper = CRC8::hexByte(sum);
        const QStringView received(data + star + 1, 2);
        // Correct lower-case digits are kept as received.
        checksumText = received == upper ? upper : received.toString();
    }

    const QStringView addressField = fields[0];
    // Any address starting with 'P' is proprietary.
    const bool propriatary = addressField.startsWith(QLatin1Char('P'));
    // At least four characters are needed: 'P' plus three manufacturer characters, or two talker
    // characters plus a type.
    if (addressField.size() < 4)
        return new MsgErr(propriatary ? MANUFACTURER_ID_MESSAGE_TYPE_ERROR : TALKER_ID_MESSAGE_TYPE_ERROR,
                          line);
    QString talker;
    QString manufacturer;
    QStringView type;
    if (propriatary) {
        // A proprietary address is 'P', three manufacturer characters and then the type. The
        // talker stays empty, and appendAddress replaces it with the source talker on a Talker
        // layout.
        manufacturer = sharedIdentifier(addressField.mid(1, 3));
        type = addressField.mid(4);
    } else {
        // For example, "GPGGA" gives talker "GP" and type "GGA".
        talker = sharedIdentifier(addressField.left(2));
        type = addressField.mid(2);
    }

    NmeaMessage* message =
        createMessage(type, calculateMessageTypeHash(type), NmeaFields{fields.data() + 1, count - 1});
    // This is called after decoding, so the stored digest describes the decoded members, and
    // getMsgBuffer returns the received line until one of them changes.
    message->setMsgInfo(talker, manufacturer, checksumText, line, propriatary);
    return message;
}

NmeaMessage* NmeaParser::createMessage(QStringView type, unsigned long key, NmeaFields fields)
{
    NmeaMessage* message = SentenceRegistry::create(key);
    // The short numeric types share their keys with packed one-character types ("\x01" packs
    // to 1 like "01"): those are taken by their exact text only.
    if (message != nullptr && message->layout().type[0] != '\0' && message->layout().type[1] != '\0' &&
        message->layout().type[2] == '\0' && type != QLatin1String(message->layout().type)) {
        delete message;
        message = nullptr;
    }
    if (message == nullptr)
        return new MsgUnknown(type.toString());
    // A decode failure is left in the message's error type, and the object is returned either way.
    message->setParams(fields);
    return message;
}

NmeaMessage* NmeaParser::createMessage(const QString& type, unsigned long key, const QStringList& fields)
{
    // Views into the list's strings, valid for the whole call.
    std::vector<QStringView> views(fields.begin(), fields.end());
    return createMessage(QStringView(type), key, NmeaFields{views.data(), static_cast<int>(views.size())});
}

int NmeaParser::StringToInt(QStringView text, bool* ok)
{
    int value = 0;
    bool converted = true;
    // An empty field means not available and gives INT_MAX with ok true. Otherwise blanks are
    // trimmed, up to nine digits take the fast path and other integers go through from_chars. Text
    // of blanks only trims to nothing and fails with 0.
    if (text.isEmpty())
        value = INT_MAX;
    else if (text = withoutBlanks(text); !parsePlainInt(text, &value) && !parseInteger(text, &value))
        converted = false, value = 0;
    if (ok != nullptr)
        *ok = converted;
    return value;
}

float NmeaParser::StringToFloat(QStringView text, bool* ok)
{
    float value = 0.0f;
    bool converted = true;
    double plain = 0.0;
    // An empty field gives FLT_MAX with ok true. Non-empty text is trimmed, tried as a plain
    // decimal, and otherwise goes through from_chars.
    if (text.isEmpty()) {
        value = FLT_MAX;
    } else if (text = withoutBlanks(text); parsePlainDecimal(text, &plain)) {
        value = static_cast<float>(plain);
    } else {
        char buffer[NUMBER_BUFFER];
        converted = toAscii(text, buffer, NUMBER_BUFFER);
        if (converted) {
            const char* begin = buffer;
            const char* end = buffer + text.size();
            // '+' is dropped unless it stands alone or comes before '-', so "+" and "+-1" stay
            // invalid for from_chars.
            if (*begin == '+' && end - begin > 1 && begin[1] != '-')
                ++begin;
            double number = 0.0;
            const auto result = std::from_chars(begin, end, number, std::chars_format::general);
            // Infinities and NaN are not measurements; neither are values beyond float range.
            converted = result.ec == std::errc() && result.ptr == end && std::isfinite(number) &&
                        std::fabs(number) <= static_cast<double>(FLT_MAX);
            value = converted ? static_cast<float>(number) : 0.0f;
        }
    }
    if (ok != nullptr)
        *ok = converted;
    return value;
}

unsigned long NmeaParser::StringToULong(QStringView text, bool* ok)
{
    unsigned long value = 0;
    bool converted = true;
    // An empty field gives ULONG_MAX with ok true. There is no fast path: every other value goes
    // through parseInteger.
    if (text.isEmpty())
        value = ULONG_MAX;
    else if (text = withoutBlanks(text); !parseInteger(text, &value))
        converted = false, value = 0;
    if (ok != nullptr)
        *ok = converted;
    return value;
}

int NmeaParser::writeInt(char* buffer, int value)
{
    // INT_MAX means not available and writes nothing.
    if (value == INT_MAX)
        return 0;
    // to_chars writes no terminator, so callers use the returned length.
    const auto result = std::to_chars(buffer, buffer + NUMBER_TEXT_MAX, value);
    return static_cast<int>(result.ptr - buffer);
}

int NmeaParser::writeFloat(char* buffer, float value, int precision, bool signedPlus)
{
    // Not available, and never "nan" or "inf" in a sentence.
    if (value == FLT_MAX || !std::isfinite(value))
        return 0;
    char* out = buffer;
    // Zero and negative values get no '+'; the minus comes from the digits themselves.
    if (signedPlus && value > 0.0f)
        *out++ = '+';
    // The largest float with 20 decimals and its signs fits in NUMBER_TEXT_MAX.
    size_t length = formatFixedFloat(out, value, precision);
    // Falls back to the double routine when the integer path declines (precision above 9, or large
    // magnitudes); one character is kept back for the possible '+'.
    if (length == 0)
        length =
            formatFixed(out, static_cast<size_t>(NUMBER_TEXT_MAX - 1), static_cast<double>(value), precision);
    return static_cast<int>(out - buffer) + static_cast<int>(length);
}

int NmeaParser::writeULong(char* buffer, unsigned long value, int width)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    const int length = static_cast<int>(result.ptr - digits);
    // Zeros fill up to width, capped so the total is never more than 100 characters, and a width
    // at or below the digit count adds none. For example, 7 at width 3 gives "007".
    const int zeros = std::clamp(width, length, 100) - length;
    std::memset(buffer, '0', static_cast<size_t>(zeros));
    std::memcpy(buffer + zeros, digits, static_cast<size_t>(length));
    return zeros + length;
}

void NmeaParser::appendInt(QString& out, int value)
{
    char buffer[NUMBER_TEXT_MAX];
    out.append(QLatin1String(buffer, writeInt(buffer, value)));
}

void NmeaParser::appendFloat(QString& out, float value, int precision, bool signedPlus)
{
    char buffer[NUMBER_TEXT_MAX];
    out.append(QLatin1String(buffer, writeFloat(buffer, value, precision, signedPlus)));
}

void NmeaParser::appendULong(QString& out, unsigned long value, int width)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const qsizetype length = result.ptr - buffer;
    // The width is not capped here, and ULONG_MAX is written as digits; UlongToString and
    // UlongToString_FixedLenght filter it out first.
    for (qsizetype i = length; i < width; ++i)
        out.append(QLatin1Char('0'));
    out.append(QLatin1String(buffer, length));
}

QString NmeaParser::NumberToString(int value)
{
    QString out;
    appendInt(out, value);
    return out;
}

QString NmeaParser::NumberToString(float value, char format, int precision)
{
    Q_UNUSED(format); // every sentence field is fixed-point
    QString out;
    appendFloat(out, value, precision, false);
    return out;
}

QString NmeaParser::NumberToDisplayString(int value)
{
    const QString text = NumberToString(value);
    // Empty text, which comes from INT_MAX, shows as "-.-".
    return text.isEmpty() ? QStringLiteral("-.-") : text;
}

QString NmeaParser::NumberToDisplayString(float value, char format, int precision)
{
    const QString text = NumberToString(value, format, precision);
    // FLT_MAX, infinities and NaN write nothing and so show as "-.-".
    return text.isEmpty() ? QStringLiteral("-.-") : text;
}

QString NmeaParser::NumberToStringSigned(int value)
{
    if (value == INT_MAX)
        return QString();
    const QString text = QString::number(value);
    // Zero gets no sign and positive values get '+', so 5 gives "+5".
    return value > 0 ? QLatin1Char('+') + text : text;
}

QString NmeaParser::NumberToStringSigned(float value, char format, int precision)
{
    Q_UNUSED(format);
    QString out;
    appendFloat(out, value, precision, true);
    return out;
}

QString NmeaParser::UlongToString(unsigned long value)
{
    if (value == ULONG_MAX)
        return QString();
    QString out;
    appendULong(out, value, 0);
    return out;
}

QString NmeaParser::UlongToString_FixedLenght(unsigned long value, int width)
{
    if (value == ULONG_MAX)
        return QString();
    QString out;
    appendULong(out, value, width);
    return out;
}

QString NmeaParser::UintToString_FixedLength(unsigned int value, int width)
{
    // UINT_MAX has no special case here and is written as its digits.
    QString out;
    appendULong(out, value, width);
    return out;
}

QString NmeaParser::IntToString_FixedLength(int value, int width, char fill)
{
    // Any int with its sign takes at most eleven characters, so 16 is enough.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return padLeft(buffer, static_cast<size_t>(result.ptr - buffer), width, fill);
}

QString NmeaParser::FloatToString_FixedLength(float value, int integerDigits, int decimals)
{
    if (!std::isfinite(value))
        return QString();
    char buffer[128];
    const size_t length = formatFixed(buffer, sizeof buffer, static_cast<double>(value), decimals);
    // The width counts the integer digits, the point and the decimals, with no point when there
    // are no decimals. For example, integerDigits 3, decimals 2 and 5.5 give "5.50", padded to 6
    // as "005.50".
    const int width = integerDigits + 1 + std::max(decimals, 0) - (decimals <= 0 ? 1 : 0);
    return padLeft(buffer, length, width, '0');
}

QString NmeaParser::FloatToString_FixedLength_Signed(float value, int integerDigits, int decimals)
{
    if (!std::isfinite(value))
        return QString();
    const QString magnitude = FloatToString_FixedLength(std::fabs(value), integerDigits, decimals);
    // The magnitude is padded first and then the sign is put in front, so -5.5 gives "-005.50" and
    // both 0 and -0 get '+'.
    return (value < 0.0f ? QLatin1Char('-') : QLatin1Char('+')) + magnitude;
}

bool NmeaParser::isNumberValidInt(int value)
{
    // Compares against the value the readers produce for an empty field.
    return value != INT_MAX;
}

bool NmeaParser::isNumberValidFloat(float value)
{
    return value != FLT_MAX;
}

int NmeaParser::getNumberOfDecimals()
{
    // Asks SentenceSettings on every call; nothing is cached here.
    return SentenceSettings::numberOfDecimals();
}

QString NmeaParser::getSourceTalker()
{
    // appendAddress uses this for a talker sentence that has no talker of its own.
    return SentenceSettings::sourceTalker();
}
