/*
 * Turns Qt meta-object records into the fixed one-line JSON text. record walks the object's
 * properties and keeps the readable, stored ones other than objectName. propertyValue converts
 * each one to JSON text, and a QMap puts the keys in byte order; string then quotes the keys and
 * object joins the pairs. list runs record on each element and joins the results with array. One
 * property without a JSON form makes the whole result empty, and its name is reported. Nothing is
 * cached, so the functions keep no state between calls.
 */
#include "jsonlayoutwriter.h"

#include <QMap>
#include <QMetaProperty>
#include <QVariant>

#include <charconv>
#include <cmath>

namespace {
// Every QObject has this property, and record leaves it out of the file.
const QByteArray ObjectNameProperty = QByteArrayLiteral("objectName");

// A template so that floats are formatted as floats: 0.1f gives "0.1", while going through double
// first would give "0.10000000149011612".
template <typename T> QByteArray shortest(T value)
{
    if (!std::isfinite(value))
        return QByteArrayLiteral("null");
    // std::to_chars without a precision gives the shortest text that parses back to the
    // same value; its forms ("22", "0.1", "1e+20", "-0") are all valid JSON numbers.
    char buffer[64];
    // 64 bytes exceed the longest shortest form of a double (24 characters, as in
    // -2.2250738585072014e-308), so the call cannot run out of room.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

void appendHex4(QByteArray& out, char16_t unit)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\u";
    out += digits[(unit >> 12) & 0xF];
    out += digits[(unit >> 8) & 0xF];
    out += digits[(unit >> 4) & 0xF];
    out += digits[unit & 0xF];
}

std::optional<QByteArray> propertyValue(const QObject& record, const QMetaProperty& property)
{
    const QVariant value = property.read(&record);
    // Enums go out as their integer value, whatever their own meta type is.
    if (property.isEnumType())
        return QByteArray::number(value.toInt());
    // Any type not listed here, such as a list or a date, falls to the default case and ends the
    // record.
    switch (property.userType()) {
    case QMetaType::Bool:
        return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        // Signed types widen to long long and unsigned ones to unsigned long long, so no value
        // loses range; the largest quint64 prints as 18446744073709551615.
        return QByteArray::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QByteArray::number(value.toULongLong());
    case QMetaType::Float:
        return JsonLayoutWriter::number(value.toFloat());
    case QMetaType::Double:
        return JsonLayoutWriter::number(value.toDouble());
    case QMetaType::QString:
        return JsonLayoutWriter::string(value.toString());
    default:
        return std::nullopt;
    }
}
} // namespace

QByteArray JsonLayoutWriter::number(float value)
{
    return shortest(value);
}

QByteArray JsonLayoutWriter::number(double value)
{
    return shortest(value);
}

QByteArray JsonLayoutWriter::string(QStringView text)
{
    QByteArray out;
    // Room for the two quotes and one byte per unit; escapes grow the array past this.
    out.reserve(text.size() + 2);
    out += '"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"':
            out += "\\\"";
            break;
        case u'\\':
            out += "\\\\";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        default:
            // Everything outside printable ASCII as \u escapes (surrogate pairs stay pairs):
            // the file stays one line of ASCII whatever a display sends as a unit name.
            if (u < 0x20 || u >= 0x7f)
                appendHex4(out, u);
            else
                out += static_cast<char>(u);
        }
    }
    out += '"';
    return out;
}

QByteArray JsonLayoutWriter::object(const QList<QPair<QByteArray, QByteArray>>& sortedPairs)
{
    // Keys must already be quoted and sorted: nothing here sorts, escapes or checks for
    // duplicates.
    QByteArray out = QByteArrayLiteral("{ ");
    for (qsizetype i = 0; i < sortedPairs.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += sortedPairs[i].first;
        out += " : ";
        out += sortedPairs[i].second;
    }
    out += " }";
    return out;
}

QByteArray JsonLayoutWriter::array(const QList<QByteArray>& values)
{
    // Elements are inserted as the text given, without escaping.
    QByteArray out = QByteArrayLiteral("[ ");
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += values[i];
    }
    out += " ]";
    return out;
}

std::optional<QByteArray> JsonLayoutWriter::record(const QObject& record, QString* unsupported)
{
    // Ordered by the bytes of the name, which is what the merge and every earlier file of
    // the unit used (property names are identifiers: alphabetical with capitals first). A
    // subclass property that hides a base one comes later in the meta-object and wins.
    QMap<QByteArray, QByteArray> fields;
    const QMetaObject* meta = record.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QByteArray name(property.name());
        // Write-only properties and those declared with STORED false stay out of the file.
        if (name == ObjectNameProperty || !property.isReadable() || !property.isStored())
            continue;
        std::optional<QByteArray> value = propertyValue(record, property);
        // The first unsupported property abandons the fields gathered so far; unsupported may be
        // null, and then the name is simply not reported.
        if (!value) {
            if (unsupported)
                *unsupported = QString::fromLatin1(name);
            return std::nullopt;
        }
        fields.insert(name, *value);
    }

    QList<QPair<QByteArray, QByteArray>> pairs;
    pairs.reserve(fields.size());
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        pairs.append({string(QString::fromUtf8(it.key())), it.value()});
    return object(pairs);
}

std::optional<QByteArray> JsonLayoutWriter::list(const QList<const QObject*>& records, QString* unsupported)
{
    QList<QByteArray> values;
    values.reserve(records.size());
    // Elements are dereferenced, so none may be null. One failing element fails the whole list,
    // and unsupported then names the property from that element; an empty list gives the empty
    // array form.
    for (const QObject* element : records) {
        std::optional<QByteArray> text = record(*element, unsupported);
        if (!text)
            return std::nullopt;
        values.append(*text);
    }
    return array(values);
}
