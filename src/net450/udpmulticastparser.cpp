/*
 * Splits a received text datagram at "\r\n" into lines, each parsed into a new
 * UdpMulticastSingleMsg that is appended to a new group. Each line must open with a
 * backslash-delimited tag block whose CRC8 checks; then the g, s, n and d parameters are read in
 * that order, and the rest goes to NmeaParser::parse. Any failure sets the line's status and emits
 * an error type through the one shared counter; the group is marked invalid, but the failed line
 * is still appended. Parameter values are located by findParameter over the tag text up to its
 * "*", and numbers go through readNumber, which limits them to 16 bits.
 */
#include "udpmulticastparser.h"

#include "crc8.h"
#include "errorlogtype.h"
#include "nmeamessage.h"
#include "nmeaparser.h"

#include <QLoggingCategory>
#include <optional>

// Every malformed line is traced; at flood rates that is only affordable when asked for,
// so the debug level is off unless enabled ("net450.parser.debug=true").
Q_LOGGING_CATEGORY(lcUdpParser, "net450.parser", QtInfoMsg)

namespace {

// Source and destination values must be exactly this many characters; their content is not
// checked.
constexpr qsizetype SfiLength = 6;
constexpr qsizetype CounterDigits = 3;

// The parameters before the tag checksum.
QStringView parameterText(QStringView tagText)
{
    // Only the first "*" counts; with none the whole tag text is taken as parameters.
    const qsizetype star = tagText.indexOf(QLatin1Char('*'));
    return star < 0 ? tagText : tagText.left(star);
}

// The value of parameter `key` ("s", "n", ...). A key counts only at the start of the text or
// right after a ",", so that no value of another parameter (a free text, say) can be taken for
// it; the first occurrence wins. No value when the parameter is absent.
std::optional<QStringView> findParameter(QStringView parameters, char key)
{
    qsizetype start = 0;
    // "<=" also visits the empty slice after a trailing comma. Example, key 'n' in
    // "s:VD0001,n:123": the first slice "s:VD0001" ends at 8, start becomes 9, and the slice
    // "n:123" gives "123".
    while (start <= parameters.size()) {
        qsizetype end = parameters.indexOf(QLatin1Char(','), start);
        if (end < 0)
            end = parameters.size();
        const QStringView parameter = parameters.mid(start, end - start);
        if (parameter.size() >= 2 && parameter[0] == QLatin1Char(key) && parameter[1] == QLatin1Char(':'))
            return parameter.mid(2);
        // After the last slice end equals size, so start becomes size + 1 and the loop stops.
        start = end + 1;
    }
    return std::nullopt;
}

// A plain unsigned decimal (digits only) that fits 16 bits.
std::optional<quint16> readNumber(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    uint value = 0;
    for (QChar c : text) {
        // Signs, spaces and non-ASCII digits are all rejected.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + static_cast<uint>(c.unicode() - u'0');
        // Checked after each digit, so value stays below 65535 * 10 + 9 and the uint cannot
        // overflow. Example: "65536" fails at its last digit.
        if (value > 0xFFFF)
            return std::nullopt;
    }
    return static_cast<quint16>(value);
}

void reportError(ErrorLogType type)
{
    UdpMulticastParser::getErrorCounter()->emitSigError(type);
}

// Returns false so that callers can end with "return failLine(...)".
bool failLine(UdpMulticastSingleMsg* line, UdpMsgStatus status, ErrorLogType type)
{
    line->setMsgStatus(status);
    reportError(type);
    return false;
}

} // namespace

UdpErrorCounter* UdpMulticastParser::getErrorCounter()
{
    // Built on the first call and never deleted; local static initialisation runs once even if two
    // threads call it.
    static UdpErrorCounter* const counter = new UdpErrorCounter();
    return counter;
}

UdpMulticastGroupMsg* UdpMulticastParser::parseUdpAsciMsg(const QString& text)
{
    auto* group = new UdpMulticastGroupMsg;
    // An over-long text is still parsed line by line; only the group's validity and the overflow
    // report change.
    if (text.size() >= MaxDatagramText) {
        group->setValid(false);
        reportError(ERR_TYPE_UDP_OVERFLOW);
    }

    // Walks the text with an index: dropping each line from the front would copy the rest
    // every time, quadratic in the number of lines.
    const QStringView all(text);
    const QLatin1String lineEnd("\r\n");
    qsizetype start = 0;
    qsizetype end = all.indexOf(lineEnd, start);
    // Stops on a missing "\r\n" and also on an empty line (end == start). Example:
    // "A\r\n\r\nB\r\n" yields line "A\r\n", then stops at 3, leaving "\r\nB\r\n" as leftover text.
    while (end > start) {
        auto* line = new UdpMulticastSingleMsg;
        // The view includes the line's "\r\n"; the line is appended even when it fails, so its
        // status reaches the caller.
        if (!parseOneMsg(all.mid(start, end + 2 - start), line))
            group->setValid(false);
        group->append(line);
        start = end + 2;
        end = all.indexOf(lineEnd, start);
    }
    // Leftover text is not parsed into a line and is only logged, not reported to the error
    // counter.
    if (start < all.size()) {
        group->setValid(false);
        qCDebug(lcUdpParser).noquote()
            << " WARNING: Udp message: unexpected chars after new line: " << all.mid(start);
    }
    return group;
}

bool UdpMulticastParser::parseOneMsg(QStringView text, UdpMulticastSingleMsg* line)
{
    // Resets the outcome so that a reused line keeps no earlier result; the old sentence pointer
    // is only overwritten.
    line->setMsgStatus(UDP_MSG_OK);
    line->setNmeaMessage(nullptr);

    if (text.isEmpty() || text[0] != QLatin1Char('\\')) {
        qCDebug(lcUdpParser).noquote()
            << "Wrong group tag format in UDP msg "
               "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!1 "
            << text;
        return failLine(line, UDP_ERR_TAG_FORMAT, ERR_TYPE_TAG_FRAMING);
    }
    // Searching from 1 keeps the opening backslash from being taken as the closing one.
    const qsizetype tagEnd = text.indexOf(QLatin1Char('\\'), 1);
    if (tagEnd < 0) {
        qCDebug(lcUdpParser) << "UDP_ERR_TAG_FORMAT";
        return failLine(line, UDP_ERR_TAG_FORMAT, ERR_TYPE_TAG_FRAMING);
    }
    const QStringView tagText = text.mid(1, tagEnd - 1);
    // The sentence keeps the trailing "\r\n".
    const QStringView sentence = text.mid(tagEnd + 1);

    // Checked before any parameter is read, so a bad checksum leaves no new tags on the line.
    if (CRC8::validateCrc(tagText) != 0) {
        qCDebug(lcUdpParser) << "UDP_ERR_TAG_CRC";
        return failLine(line, UDP_ERR_TAG_CRC, ERR_TYPE_TAG_CRC);
    }

    // Tags already read stay set on the line when a later one fails.
    if (getGroupTag(tagText, line) < 0) {
        qCDebug(lcUdpParser).noquote() << "Wrong group tag format in UDP msg: " << tagText;
        return failLine(line, UDP_ERR_GROUP_FORMAT, ERR_TYPE_TAG_SYNTAX);
    }
    const int source = getSourceTag(tagText, line);
    if (source < 0) {
        qCDebug(lcUdpParser).noquote() << "Wrong format or missing source tag in UDP msg: " << tagText;
        // -1 (absent) and -2 (malformed) select different line statuses but report the same error
        // type.
        return failLine(line, source == -1 ? UDP_MISS_SOURCE : UDP_ERR_SRC_FORMAT, ERR_TYPE_TAG_SYNTAX);
    }
    const int counter = getMsgIndexTag(tagText, line);
    if (counter < 0) {
        qCDebug(lcUdpParser).noquote() << "Wrong format or missing msg index tag in UDP msg: " << tagText;
        return failLine(line, counter == -1 ? UDP_ERR_MISS_COUNTER : UDP_ERR_COUNT_FORMAT,
                        ERR_TYPE_TAG_SYNTAX);
    }
    // Only a malformed destination fails; an absent one returns 1.
    if (getDestinationTag(tagText, line) < 0)
        return failLine(line, UDP_ERR_DEST_FORMAT, ERR_TYPE_TAG_SYNTAX);

    // Reached only when every tag passed; the line's result is then the sentence's own error type.
    NmeaMessage* message = NmeaParser::parse(sentence.toString());
    line->setNmeaMessage(message);
    return message->errorType() == NO_ERROR;
}

int UdpMulticastParser::getGroupTag(QStringView tagText, UdpMulticastSingleMsg* line)
{
    const std::optional<QStringView> value = findParameter(parameterText(tagText), 'g');
    // 1 counts as success for the caller, which fails only on negative results.
    if (!value)
        return 1;
    // Exactly three numbers: sentence index, total and identifier.
    const qsizetype firstDash = value->indexOf(QLatin1Char('-'));
    // Only two dashes are required; a third one ends up inside the id text, which readNumber then
    // rejects. Example: "1-2-45" gives index 1, total 2, id 45.
    const qsizetype secondDash = firstDash < 0 ? -1 : value->indexOf(QLatin1Char('-'), firstDash + 1);
    if (secondDash < 0)
        return -2;
    const std::optional<quint16> index = readNumber(value->left(firstDash));
    const std::optional<quint16> total = readNumber(value->mid(firstDash + 1, secondDash - firstDash - 1));
    const std::optional<quint16> id = readNumber(value->mid(secondDash + 1));
    // The index must lie within 1 to total; the id may be 0.
    if (!index || !total || !id || *index < 1 || *total < 1 || *index > *total)
        return -2;
    line->setUdpGroupTag(new UdpGroupTag(*index, *total, *id));
    return 0;
}

int UdpMulticastParser::getSourceTag(QStringView tagText, UdpMulticastSingleMsg* line)
{
    const std::optional<QStringView> value = findParameter(parameterText(tagText), 's');
    if (!value)
        return -1;
    if (value->size() != SfiLength)
        return -2;
    // The setter deletes any source tag the line held before.
    line->setUdpSourceTag(new UdpSourceTag(value->toString()));
    return 0;
}

int UdpMulticastParser::getMsgIndexTag(QStringView tagText, UdpMulticastSingleMsg* line)
{
    const std::optional<QStringView> value = findParameter(parameterText(tagText), 'n');
    if (!value)
        return -1;
    // Exactly three digits: "+12" or " 12" would pass a plain number conversion.
    if (value->size() != CounterDigits)
        return -2;
    // Example: "007" gives 7, so the counter ranges from 0 to 999.
    const std::optional<quint16> counter = readNumber(*value);
    if (!counter)
        return -2;
    line->setUdpCounterTag(UdpCounterTag(*counter));
    return 0;
}

int UdpMulticastParser::getDestinationTag(QStringView tagText, UdpMulticastSingleMsg* line)
{
    const std::optional<QStringView> value = findParameter(parameterText(tagText), 'd');
    if (!value)
        return 1;
    if (value->size() != SfiLength)
        return -2;
    // Replaces and deletes any earlier destination tag.
    line->setUdpDestinationTag(new UdpDestinationTag(value->toString()));
    return 0;
}
