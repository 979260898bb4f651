/*
 * Implements the table-driven base of every sentence object. Decoding picks the first count rule
 * of the class's layout that fits the number of data fields, then walks the table rows and turns
 * each text field into the member the row points at. An empty numeric field becomes the largest
 * value of its type, which the writers turn back into an empty field. Encoding walks the same rows
 * in order after the address, and getMsgBuffer adds the start character, checksum and line end.
 * The received or produced text is cached in m_message together with a digest of the members, and
 * it is reused only while that digest still matches.
 */
#include "nmeamessage.h"

#include "crc8.h"
#include "msgalc.h"
#include "nmeaparser.h"

#include <QHash>
#include <QLoggingCategory>
#include <array>
#include <bit>
#include <cfloat>
#include <climits>
#include <exception>
#include <vector>

// Warnings from the catch handlers in setParams go to this category, so they can be filtered by
// its name.
Q_LOGGING_CATEGORY(lcNmeaMessage, "nmea.message")

NmeaMessage::~NmeaMessage() = default;

void NmeaMessage::setTalkerID(const QString& talker)
{
    m_talker_id = talker;
    // Clearing the cached text makes getMsgBuffer format anew even when the digest would not tell
    // the difference.
    m_message.clear();
}

void NmeaMessage::setNumber_of_decimals(int decimals)
{
    m_number_of_decimals = decimals;
    // The decimals decide how FixedN rows are written, so the cached text is dropped for the same
    // reason as in setTalkerID.
    m_message.clear();
}

void NmeaMessage::setMsgInfo(const QString& talker, const QString& manufacturer, const QString& checksumText,
                             const QString& message, bool propriatary)
{
    m_talker_id = talker;
    m_manufacturer_id = manufacturer;
    m_checksum = checksumText;
    m_message = message;
    m_propriatary = propriatary;
    // Records the digest of the members just decoded, so getMsgBuffer gives back the received line
    // unchanged until a member is modified.
    m_message_state = contentState();
}

size_t NmeaMessage::contentState()
{
    // The talker, type and decimals are seeded in first because they change the output without
    // being table rows.
    size_t seed = qHashMulti(0, m_talker_id, m_message_type, m_number_of_decimals);
    const NmeaLayout& l = layout();
    for (int row = 0; row < l.fieldCount; ++row) {
        const NmeaField& field = l.fields[row];
        // field.ref maps the row to the member inside this object, and the store kind says which
        // type to read it as.
        const void* p = field.ref(this);
        switch (field.store) {
        case FieldStore::Int:
            seed = qHashMulti(seed, *static_cast<const int*>(p));
            break;
        case FieldStore::Float:
            // The bits, so that a change between values that compare equal (0 and -0) counts too.
            seed = qHashMulti(seed, std::bit_cast<uint32_t>(*static_cast<const float*>(p)));
            break;
        case FieldStore::Text:
            seed = qHashMulti(seed, *static_cast<const QString*>(p));
            break;
        case FieldStore::UInt8:
            seed = qHashMulti(seed, *static_cast<const unsigned char*>(p));
            break;
        case FieldStore::UInt:
            seed = qHashMulti(seed, *static_cast<const unsigned int*>(p));
            break;
        case FieldStore::ULong:
            seed = qHashMulti(seed, *static_cast<const unsigned long*>(p));
            break;
        case FieldStore::Bool:
            seed = qHashMulti(seed, *static_cast<const bool*>(p));
            break;
        case FieldStore::IntList: {
            const auto& list = *static_cast<const QList<int>*>(p);
            seed = qHashMulti(seed, list.size(), qHashRange(list.begin(), list.end()));
            break;
        }
        case FieldStore::TextList: {
            const auto& list = *static_cast<const QStringList*>(p);
            seed = qHashMulti(seed, list.size(), qHashRange(list.begin(), list.end()));
            break;
        }
        case FieldStore::UIntList: {
            const auto& list = *static_cast<const QList<unsigned int>*>(p);
            seed = qHashMulti(seed, list.size(), qHashRange(list.begin(), list.end()));
            break;
        }
        // ALC entries have no hash of their own, so the four members of each entry are folded in
        // one by one, with the entry count last.
        case FieldStore::AlcList:
            for (const MsgSingleALC& entry : *static_cast<const QList<MsgSingleALC>*>(p))
                seed = qHashMulti(seed, entry.manufacturerMnemonicCode, entry.alertIdendtifyer,
                                  entry.alertInstance, entry.revisionCounter);
            seed = qHashMulti(seed, static_cast<const QList<MsgSingleALC>*>(p)->size());
            break;
        }
    }
    return seed;
}

QString NmeaMessage::addCrcToMsgBuffer(const QString& body)
{
    QString out;
    // This reserves room for the '$', the '*', the checksum text and CR LF around the body.
    out.reserve(body.size() + 6);
    out.append(QLatin1Char('$'));
    out.append(body);
    out.append(QLatin1Char('*'));
    out.append(CRC8::calculateChecksum(body));
    out.append(QLatin1String("\r\n"));
    return out;
}

bool NmeaMessage::setParams(const QStringList& params)
{
    // The views point into the strings of params, which live for the whole call, so no field text
    // is copied.
    std::vector<QStringView> views(params.begin(), params.end());
    return setParams(NmeaFields{views.data(), static_cast<int>(views.size())});
}

bool NmeaMessage::setParams(NmeaFields fields)
{
    // The decoders report failures as values; this is the one place that stops anything
    // thrown below (allocation failure) from leaving a sentence half-decoded as valid.
    try {
        return decodeFields(fields);
    } catch (const std::exception& e) {
        qCWarning(lcNmeaMessage).noquote() << "Error 832. Exception: " << e.what();
    } catch (...) {
        qCWarning(lcNmeaMessage).noquote() << "Error 832. Exception: " << -1;
    }
    // Reached only after an exception, which marks the sentence as a format error like any other
    // rejected sentence.
    return fail();
}

// Sets the format error and returns false, so a decoder can reject a sentence with a single return
// fail().
bool NmeaMessage::fail()
{
    error_ID = ERR_NMEA_FORMAT;
    return false;
}

const CountRule* NmeaMessage::matchRule(int count) const
{
    const NmeaLayout& l = layout();
    for (int i = 0; i < l.ruleCount; ++i) {
        const CountRule& rule = l.rules[i];
        // Rules are tried in table order and the first fit wins. For example, a rule {count 5,
        // orMore} takes 5, 6 or 7 fields, so an exact rule for 6 listed after it is never reached.
        if (count == rule.count || (rule.orMore && count > rule.count))
            return &rule;
    }
    return nullptr;
}

bool NmeaMessage::decodeFields(NmeaFields fields)
{
    // When no rule fits the number of fields, the sentence is rejected before any member changes.
    const CountRule* rule = matchRule(fields.count);
    if (rule == nullptr)
        return fail();
    // Only rule->decoded fields go through the table. afterDecode receives all the fields and can
    // handle the rest; the default accepts them.
    if (!decodeTableFields(fields, 0, rule->decoded))
        return false;
    return afterDecode(fields);
}

bool NmeaMessage::afterDecode(NmeaFields)
{
    return true;
}

// Decodes `count` data fields from field 0 into the table rows that take a data field.
bool NmeaMessage::decodeTableFields(NmeaFields fields, int from, int count)
{
    const NmeaLayout& l = layout();
    int index = from;
    const int end = from + count;
    // Rows are walked from the first one. A FieldIn::None row takes no data field, so field index
    // and row number drift apart: with rows [Number, None, Text], from 0 and count 2, rows 0 and 2
    // take fields 0 and 1.
    for (int row = 0; row < l.fieldCount && index < end; ++row) {
        const NmeaField& field = l.fields[row];
        if (field.in == FieldIn::None)
            continue;
        // A rule that promises more fields than were received rejects the sentence instead of
        // reading past the array.
        if (index >= fields.count)
            return fail();
        // On failure, the rows decoded before this one keep their new values; only error_ID tells
        // the caller that the decode failed.
        if (!decodeField(field, fields[index]))
            return fail();
        ++index;
    }
    return true;
}

namespace {

// Status letters, units and hemispheres are single characters in nearly every sentence:
// they share one string per character instead of allocating one per field.
QString fieldText(QStringView text)
{
    // The table covers ASCII only. A single character above 127, and any longer text, falls
    // through to toString.
    static const std::array<QString, 128> single = [] {
        std::array<QString, 128> table;
        for (char16_t c = 0; c < 128; ++c)
            table[c] = QString(QChar(c));
        return table;
    }();
    if (text.size() == 1 && text[0].unicode() < 128)
        return single[text[0].unicode()];
    return text.toString();
}

bool isChoice(QStringView text, const char* choices)
{
    // Alternatives are separated by '|'. For example, "V" against "A|V" misses "A", moves past the
    // bar and matches "V". Empty text matches only where the list has an empty alternative.
    QLatin1String list(choices);
    qsizetype start = 0;
    for (;;) {
        const qsizetype bar = list.indexOf(QLatin1Char('|'), start);
        const QLatin1String word = list.mid(start, bar < 0 ? -1 : bar - start);
        if (text == word)
            return true;
        if (bar < 0)
            return false;
        start = bar + 1;
    }
}
} // namespace

bool NmeaMessage::decodeField(const NmeaField& field, QStringView text)
{
    void* target = field.ref(this);
    bool ok = true;
    switch (field.in) {
    case FieldIn::None:
    case FieldIn::Skip:
        // None and Skip consume the field without touching any member.
        return true;
    case FieldIn::Text:
        *static_cast<QString*>(target) = fieldText(text);
        return true;
    case FieldIn::Choice:
        // The text must equal one alternative exactly, case included. On refusal the member keeps
        // its old value.
        if (!isChoice(text, field.choices))
            return false;
        *static_cast<QString*>(target) = fieldText(text);
        return true;
    case FieldIn::Bool01:
        // Only the exact texts "1" and "0" are accepted; an empty field or " 1" is refused.
        if (text != QLatin1String("1") && text != QLatin1String("0"))
            return false;
        *static_cast<bool*>(target) = text == QLatin1String("1");
        return true;
    case FieldIn::BoolInt: {
        // An empty field carries no command: not a value to act on.
        if (text.isEmpty())
            return false;
        const int value = NmeaParser::StringToInt(text, &ok);
        *static_cast<bool*>(target) = ok && value != 0;
        return ok;
    }
    case FieldIn::Number:
        break;
    }

    // Number rows convert by store. Empty text comes back with ok set as INT_MAX, FLT_MAX or
    // ULONG_MAX, which the encoder writes as an empty field.
    switch (field.store) {
    case FieldStore::Int:
        *static_cast<int*>(target) = NmeaParser::StringToInt(text, &ok);
        return ok;
    case FieldStore::Float:
        *static_cast<float*>(target) = NmeaParser::StringToFloat(text, &ok);
        return ok;
    case FieldStore::UInt8: {
        const int value = NmeaParser::StringToInt(text, &ok);
        // Only 0 to 254 are accepted, because 255 is kept for the empty field, so the text "255"
        // itself is refused. Empty text arrives as INT_MAX and is stored as 255.
        if (!ok || (value != INT_MAX && (value < 0 || value >= 255)))
            return false;
        *static_cast<unsigned char*>(target) = value == INT_MAX ? 255 : static_cast<unsigned char>(value);
        return true;
    }
    case FieldStore::UInt: {
        const unsigned long value = NmeaParser::StringToULong(text, &ok);
        // Unsigned int uses the same scheme: text values below UINT_MAX are accepted, and an empty
        // field (ULONG_MAX) is stored as UINT_MAX.
        if (!ok || (value != ULONG_MAX && value >= UINT_MAX))
            return false;
        *static_cast<unsigned int*>(target) =
            value == ULONG_MAX ? UINT_MAX : static_cast<unsigned int>(value);
        return true;
    }
    case FieldStore::ULong:
        *static_cast<unsigned long*>(target) = NmeaParser::StringToULong(text, &ok);
        return ok;
    // Text and list stores have no numeric conversion, so a Number row on them fails.
    default:
        return false;
    }
}

int NmeaMessage::encodedFieldCount() const
{
    // A derived class can lower this to write only a leading part of the table; encodeFields also
    // caps it at the table size.
    return layout().fieldCount;
}

namespace {

// The text of one field as Latin-1 into `buffer` (NmeaParser::NUMBER_TEXT_MAX characters):
// its length, or -1 for a field that has to be written as a string (text that is long or
// not Latin-1, a zero-padded signed integer).
int latin1Text(const NmeaField& field, const void* source, int numberOfDecimals, char* buffer)
{
    switch (field.out) {
    case FieldOut::None:
    case FieldOut::Empty:
        return 0;
    case FieldOut::Text: {
        const QString& text = *static_cast<const QString*>(source);
        if (text.size() > NmeaParser::NUMBER_TEXT_MAX)
            return -1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c > 0xFF)
                return -1;
            buffer[i] = static_cast<char>(c);
        }
        return static_cast<int>(text.size());
    }
    case FieldOut::Bool01:
        buffer[0] = *static_cast<const bool*>(source) ? '1' : '0';
        return 1;
    case FieldOut::Fixed:
    case FieldOut::FixedN:
    case FieldOut::Signed:
        // The fixed-point outputs apply only to float members; any other store writes an empty
        // field.
        if (field.store != FieldStore::Float)
            return 0;
        // FixedN takes its decimals from the message and the other two take them from the row's
        // width; Signed also puts '+' before positive values. For example, 12.5 with 2 decimals
        // gives "12.50", or "+12.50" when Signed.
        return NmeaParser::writeFloat(buffer, *static_cast<const float*>(source),
                                      field.out == FieldOut::FixedN ? numberOfDecimals : field.width,
                                      field.out == FieldOut::Signed);
    case FieldOut::Int:
    case FieldOut::ZeroPadded:
        break;
    }

    // Only ZeroPadded pads; Int writes the plain digits.
    const int width = field.out == FieldOut::ZeroPadded ? field.width : 0;
    switch (field.store) {
    case FieldStore::Int:
        // A padded signed integer comes back as -1, so that encodeField can put the zeros after a
        // minus sign.
        return width > 0 ? -1 : NmeaParser::writeInt(buffer, *static_cast<const int*>(source));
    case FieldStore::UInt8: {
        const unsigned char v = *static_cast<const unsigned char*>(source);
        // 255, UINT_MAX and ULONG_MAX are the empty-field values set by decodeField, and they
        // become empty fields again.
        return v == 255 ? 0 : NmeaParser::writeULong(buffer, v, width);
    }
    case FieldStore::UInt: {
        const unsigned int v = *static_cast<const unsigned int*>(source);
        return v == UINT_MAX ? 0 : NmeaParser::writeULong(buffer, v, width);
    }
    case FieldStore::ULong: {
        const unsigned long v = *static_cast<const unsigned long*>(source);
        return v == ULONG_MAX ? 0 : NmeaParser::writeULong(buffer, v, width);
    }
    case FieldStore::Bool:
        buffer[0] = *static_cast<const bool*>(source) ? '1' : '0';
        return 1;
    default:
        return 0;
    }
}

} // namespace

void NmeaMessage::encodeField(const NmeaField& field, QString& out)
{
    const void* source = field.ref(this);
    char buffer[NmeaParser::NUMBER_TEXT_MAX];
    const int length = latin1Text(field, source, m_number_of_decimals, buffer);
    if (length > 0) {
        out.append(QLatin1String(buffer, length));
    } else if (length < 0 && field.out == FieldOut::Text) {
        out.append(*static_cast<const QString*>(source));
    } else if (length < 0) {
        const int v = *static_cast<const int*>(source);
        if (v != INT_MAX)
            out.append(NmeaParser::IntToString_FixedLength(v, field.width, '0'));
    }
}

namespace {
void appendAddress(const NmeaMessage& message, QString& out)
{
    const NmeaLayout& l = message.layout();
    switch (l.address) {
    case AddressStyle::Proprietary:
        // Proprietary layouts write this fixed address whatever manufacturer was received.
        out.append(QLatin1String("PTRV"));
        break;
    case AddressStyle::FixedTalker:
        // FixedTalker layouts write the layout's own prefix and ignore m_talker_id.
        out.append(QLatin1String(l.fixedTalker));
        break;
    case AddressStyle::Talker:
        // A talker sentence that arrived under a proprietary address has no talker of its
        // own; written as "$" + type it would not be a sentence, so it takes the unit's.
        out.append(message.m_talker_id.isEmpty() ? NmeaParser::getSourceTalker() : message.m_talker_id);
        break;
    }
    // The type follows directly: talker "GP" and type "GGA" give "GPGGA".
    out.append(message.m_message_type);
}
} // namespace

QString NmeaMessage::address() const
{
    QString out;
    appendAddress(*this, out);
    return out;
}

void NmeaMessage::encodeFields(QString& out)
{
    const NmeaLayout& l = layout();
    // The min keeps an override of encodedFieldCount from reaching past the table.
    const int count = std::min(encodedFieldCount(), l.fieldCount);
    // Separators and fields collect as Latin-1 and go into `out` in one append: two appends
    // per field were half the cost of formatting a sentence.
    char pending[4 * NmeaParser::NUMBER_TEXT_MAX];
    int used = 0;
    for (int row = 0; row < count; ++row) {
        const NmeaField& field = l.fields[row];
        if (field.out == FieldOut::None)
            continue;
        // The buffer is flushed when a separator plus the longest text of one field might not fit
        // in the space left.
        if (used + 1 + NmeaParser::NUMBER_TEXT_MAX > static_cast<int>(sizeof pending)) {
            out.append(QLatin1String(pending, used));
            used = 0;
        }
        pending[used++] = ',';
        const int length = latin1Text(field, field.ref(this), m_number_of_decimals, pending + used);
        // A length of 0 leaves just the comma, which writes an empty field.
        if (length >= 0) {
            used += length;
            continue;
        }
        // A field that latin1Text cannot write goes through encodeField, which appends straight to
        // out, so the pending bytes (this comma included) must go first to keep the order.
        out.append(QLatin1String(pending, used));
        used = 0;
        encodeField(field, out);
    }
    if (used > 0)
        out.append(QLatin1String(pending, used));
}

QString NmeaMessage::formatBody()
{
    QString body;
    body.reserve(88);
    appendAddress(*this, body);
    encodeFields(body);
    return body;
}

QString NmeaMessage::getMsgBuffer()
{
    // The digest is computed on every call. The cache is used only when the text exists and the
    // members still give the digest it was stored with.
    const size_t state = contentState();
    if (!m_message.isEmpty() && state == m_message_state)
        return m_message;
    // addCrcToMsgBuffer(formatBody()) built in one string, without the two intermediate ones.
    QString text;
    text.reserve(96);
    text.append(QLatin1Char('$'));
    appendAddress(*this, text);
    encodeFields(text);
    // The checksum covers everything between '$' and '*', so the '$' just written is skipped.
    const unsigned char sum = CRC8::checksumByte(QStringView(text).mid(1));
    text.append(QLatin1Char('*'));
    text.append(CRC8::hexByte(sum));
    text.append(QLatin1String("\r\n"));
    // Text and digest are stored together, so the next call can return this string without
    // formatting.
    m_message = text;
    m_message_state = state;
    return m_message;
}
