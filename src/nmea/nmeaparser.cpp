#include "nmeaparser.h"

#include "crc8.h"
#include "msgerr.h"
#include "msgunknown.h"
#include "sentenceregistry.h"
#include "sentencesettings.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// A received line has at most 81 characters after the start character, so it cannot
// hold more fields than this.
constexpr int MAX_FIELDS = 96;
constexpr int NUMBER_BUFFER = 64;

// Copies a numeric field into a char buffer; false for non-ASCII text or overlong fields.
bool toAscii(QStringView text, char* buffer, int size)
{
    if (text.size() >= size)
        return false;
    const QChar* data = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = data[i].unicode();
        if (c == 0 || c > 127)
            return false;
        buffer[i] = static_cast<char>(c);
    }
    return true;
}

// Integer text: an optional sign followed by decimal digits, nothing else.
template <typename T>
bool parseInteger(QStringView text, T* value)
{
    char buffer[NUMBER_BUFFER];
    if (!toAscii(text, buffer, NUMBER_BUFFER))
        return false;
    const char* begin = buffer;
    const char* end = buffer + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    if constexpr (std::is_unsigned_v<T>) {
        if (begin != end && *begin == '-')
            return false;
    }
    if (begin == end)
        return false;
    const auto result = std::from_chars(begin, end, *value, 10);
    return result.ec == std::errc() && result.ptr == end;
}

QString latin1(const char* text, size_t length)
{
    return QString::fromLatin1(text, static_cast<qsizetype>(length));
}

size_t formatFixed(char* buffer, size_t size, double value, int precision)
{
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
    if (fill == '0' && length > 0 && digits[0] == '-') {
        out.append(QLatin1Char('-'));
        start = 1;
    }
    out.append(QString(missing, QLatin1Char(fill)));
    out.append(QLatin1String(digits + start, static_cast<qsizetype>(length - start)));
    return out;
}

} // namespace

unsigned long NmeaParser::calculateMessageTypeHash(QStringView type)
{
    const qsizetype length = type.size();
    if (length > 0 && length < 3) {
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
    const qsizetype firstStar = w.indexOf(QLatin1Char('*'));
    if (firstStar > 0 && w.size() > firstStar + 3)
        w = w.left(firstStar + 3);

    if (w.isEmpty() || (w[0] != QLatin1Char('$') && w[0] != QLatin1Char('!')))
        return new MsgErr(START_CHARACTER_ERROR, line);
    w = w.mid(1);
    if (w.size() > 81)
        return new MsgErr(ERR_MAX_LENGTH, line);
    if (w.size() < 5)
        return new MsgErr(START_CHARACTER_ERROR, line);
    if (w.endsWith(QLatin1String("\r\n")))
        w.chop(2);

    std::array<QStringView, MAX_FIELDS> fields;
    int count = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype comma = w.indexOf(QLatin1Char(','), start);
        if (comma < 0) {
            fields[static_cast<size_t>(count++)] = w.mid(start);
            break;
        }
        fields[static_cast<size_t>(count++)] = w.mid(start, comma - start);
        start = comma + 1;
    }

    const int crc = CRC8::validateCrc(w);
    QString checksumText;
    if (crc != 1) {
        QStringView& last = fields[static_cast<size_t>(count - 1)];
        const qsizetype star = last.indexOf(QLatin1Char('*'));
        if (star < 0 || last.indexOf(QLatin1Char('*'), star + 1) >= 0)
            return new MsgErr(CHECKSUM_ERROR, line);
        const QStringView sum = last.mid(star + 1);
        last = last.left(star);
        if (crc != 0)
            return new MsgErr(CHECKSUM_ERROR, line);
        // Share the upper-case text instead of allocating a copy of the received one.
        const auto hex = [](QChar c) {
            const char16_t u = c.unicode();
            return u <= '9' ? u - '0' : (u | 0x20) - 'a' + 10;
        };
        const QString upper = CRC8::hexByte(static_cast<unsigned char>(hex(sum[0]) * 16 + hex(sum[1])));
        checksumText = sum == upper ? upper : sum.toString();
    }

    const QStringView addressField = fields[0];
    const bool propriatary = addressField.startsWith(QLatin1Char('P'));
    if (addressField.size() < 4)
        return new MsgErr(propriatary ? MANUFACTURER_ID_MESSAGE_TYPE_ERROR : TALKER_ID_MESSAGE_TYPE_ERROR, line);
    QString talker;
    QString manufacturer;
    QStringView type;
    if (propriatary) {
        manufacturer = addressField.mid(1, 3).toString();
        type = addressField.mid(4);
    } else {
        talker = addressField.left(2).toString();
        type = addressField.mid(2);
    }

    NmeaMessage* message = createMessage(type, calculateMessageTypeHash(type), NmeaFields{fields.data() + 1, count - 1});
    message->setMsgInfo(talker, manufacturer, checksumText, line, propriatary);
    return message;
}

NmeaMessage* NmeaParser::createMessage(QStringView type, unsigned long key, NmeaFields fields)
{
    NmeaMessage* message = SentenceRegistry::create(key);
    if (message == nullptr)
        return new MsgUnknown(type.toString());
    message->setParams(fields);
    return message;
}

NmeaMessage* NmeaParser::createMessage(const QString& type, unsigned long key, const QStringList& fields)
{
    std::vector<QStringView> views(fields.begin(), fields.end());
    return createMessage(QStringView(type), key, NmeaFields{views.data(), static_cast<int>(views.size())});
}

int NmeaParser::StringToInt(QStringView text, bool* ok)
{
    int value = 0;
    bool converted = true;
    if (text.isEmpty())
        value = INT_MAX;
    else if (!parseInteger(text, &value))
        converted = false, value = 0;
    if (ok != nullptr)
        *ok = converted;
    return value;
}

float NmeaParser::StringToFloat(QStringView text, bool* ok)
{
    float value = 0.0f;
    bool converted = true;
    if (text.isEmpty()) {
        value = FLT_MAX;
    } else {
        char buffer[NUMBER_BUFFER];
        converted = toAscii(text, buffer, NUMBER_BUFFER);
        if (converted) {
            const char* begin = buffer;
            const char* end = buffer + text.size();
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
    if (text.isEmpty())
        value = ULONG_MAX;
    else if (!parseInteger(text, &value))
        converted = false, value = 0;
    if (ok != nullptr)
        *ok = converted;
    return value;
}

void NmeaParser::appendInt(QString& out, int value)
{
    if (value == INT_MAX)
        return;
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(QLatin1String(buffer, static_cast<qsizetype>(result.ptr - buffer)));
}

void NmeaParser::appendFloat(QString& out, float value, int precision, bool signedPlus)
{
    // Not available, and never "nan" or "inf" in a sentence.
    if (value == FLT_MAX || !std::isfinite(value))
        return;
    char buffer[128];
    const size_t length = formatFixed(buffer, sizeof buffer, static_cast<double>(value), precision);
    if (signedPlus && value > 0.0f)
        out.append(QLatin1Char('+'));
    out.append(QLatin1String(buffer, static_cast<qsizetype>(length)));
}

void NmeaParser::appendULong(QString& out, unsigned long value, int width)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const qsizetype length = result.ptr - buffer;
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
    return text.isEmpty() ? QStringLiteral("-.-") : text;
}

QString NmeaParser::NumberToDisplayString(float value, char format, int precision)
{
    const QString text = NumberToString(value, format, precision);
    return text.isEmpty() ? QStringLiteral("-.-") : text;
}

QString NmeaParser::NumberToStringSigned(int value)
{
    if (value == INT_MAX)
        return QString();
    const QString text = QString::number(value);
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
    QString out;
    appendULong(out, value, width);
    return out;
}

QString NmeaParser::IntToString_FixedLength(int value, int width, char fill)
{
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
    const int width = integerDigits + 1 + std::max(decimals, 0) - (decimals <= 0 ? 1 : 0);
    return padLeft(buffer, length, width, '0');
}

QString NmeaParser::FloatToString_FixedLength_Signed(float value, int integerDigits, int decimals)
{
    if (!std::isfinite(value))
        return QString();
    const QString magnitude = FloatToString_FixedLength(std::fabs(value), integerDigits, decimals);
    return (value < 0.0f ? QLatin1Char('-') : QLatin1Char('+')) + magnitude;
}

bool NmeaParser::isNumberValidInt(int value)
{
    return value != INT_MAX;
}

bool NmeaParser::isNumberValidFloat(float value)
{
    return value != FLT_MAX;
}

int NmeaParser::getNumberOfDecimals()
{
    return SentenceSettings::numberOfDecimals();
}

QString NmeaParser::getSourceTalker()
{
    return SentenceSettings::sourceTalker();
}
