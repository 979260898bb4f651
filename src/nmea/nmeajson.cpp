/*
 * Converts a sentence's members to and from JSON through its layout's field table: each
 * NmeaField's ref yields the member's address and its store selects the cast. The not-available
 * markers (largest value of each type) map to JSON null both ways. fieldText renders a value as
 * compact text, while setField checks a JSON value against the member's type and range before
 * writing it, and on every call clears m_message, the held line text.
 */
#include "nmeajson.h"

#include "msgalc.h"

#include <QJsonArray>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

QString NmeaJson::shortestFloat(float value)
{
    char buffer[64];
    // std::to_chars with no format gives the shortest text that reads back to the same float; 64
    // bytes holds any float.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

namespace {

QJsonValue floatValue(float value)
{
    // FLT_MAX is the not-available marker; NaN and infinities also become null, as JSON has no
    // form for them.
    if (value == FLT_MAX || !std::isfinite(value))
        return QJsonValue(QJsonValue::Null);
    // Through the shortest text, so that 5.1f is 5.1 and not 5.099999904632568.
    return QJsonValue(NmeaJson::shortestFloat(value).toDouble());
}

QJsonValue intValue(long long value, long long marker)
{
    // Example: an int member holding INT_MAX gives null, 7 gives 7.
    return value == marker ? QJsonValue(QJsonValue::Null) : QJsonValue(static_cast<double>(value));
}

QString valueText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers below 1e15 print without a decimal point (42.0 gives "42"); others use 9
        // significant digits (5.1 gives "5.1").
        if (d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<long long>(d));
        return QString::number(d, 'g', 9);
    }
    case QJsonValue::Array: {
        QStringList parts;
        for (const QJsonValue& v : value.toArray())
            parts.append(valueText(v));
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    case QJsonValue::Object: {
        QStringList parts;
        const QJsonObject object = value.toObject();
        // QJsonObject iterates its keys in sorted order, so the text lists them sorted, not in
        // insertion order.
        for (auto it = object.begin(); it != object.end(); ++it)
            parts.append(it.key() + QLatin1Char(':') + valueText(it.value()));
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    // Undefined values render as empty text.
    default: return QString();
    }
}

// Null maps to the marker; only whole numbers within min to max pass, so 3.5, or -1 for an
// unsigned member, fails. A number equal to the marker also passes, so 2147483647 for an int
// member reads back as null.
bool toInt(const QJsonValue& value, long long min, long long max, long long marker, long long* out)
{
    if (value.isNull()) {
        *out = marker;
        return true;
    }
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    if (d != std::trunc(d) || d < static_cast<double>(min) || d > static_cast<double>(max))
        return false;
    *out = static_cast<long long>(d);
    return true;
}

} // namespace

const NmeaField* NmeaJson::findField(const NmeaMessage& message, QStringView name)
{
    const NmeaLayout& l = message.layout();
    // Linear search; the first field with that name wins.
    for (int i = 0; i < l.fieldCount; ++i)
        if (name == QLatin1String(l.fields[i].name))
            return &l.fields[i];
    return nullptr;
}

QJsonValue NmeaJson::field(NmeaMessage& message, const NmeaField& f)
{
    void* p = f.ref(&message);
    switch (f.store) {
    case FieldStore::Int: return intValue(*static_cast<int*>(p), INT_MAX);
    case FieldStore::Float: return floatValue(*static_cast<float*>(p));
    case FieldStore::Text: return QJsonValue(*static_cast<QString*>(p));
    case FieldStore::UInt8: return intValue(*static_cast<unsigned char*>(p), 255);
    case FieldStore::UInt: return intValue(*static_cast<unsigned int*>(p), UINT_MAX);
    case FieldStore::ULong: {
        const unsigned long v = *static_cast<unsigned long*>(p);
        // Compared here directly because intValue takes a long long, which cannot hold ULONG_MAX;
        // values above 2^53 lose precision as a double.
        return v == ULONG_MAX ? QJsonValue(QJsonValue::Null) : QJsonValue(static_cast<double>(v));
    }
    case FieldStore::Bool: return QJsonValue(*static_cast<bool*>(p));
    case FieldStore::IntList: {
        QJsonArray a;
        for (int v : *static_cast<QList<int>*>(p))
            a.append(intValue(v, INT_MAX));
        return a;
    }
    case FieldStore::TextList: return QJsonArray::fromStringList(*static_cast<QStringList*>(p));
    case FieldStore::UIntList: {
        QJsonArray a;
        for (unsigned int v : *static_cast<QList<unsigned int>*>(p))
            a.append(intValue(v, UINT_MAX));
        return a;
    }
    case FieldStore::AlcList: {
        QJsonArray a;
        for (const MsgSingleALC& e : *static_cast<QList<MsgSingleALC>*>(p)) {
            QJsonObject o;
            o.insert(QStringLiteral("manufacturerMnemonicCode"), e.manufacturerMnemonicCode);
            o.insert(QStringLiteral("alertIdendtifyer"), e.alertIdendtifyer);
            o.insert(QStringLiteral("alertInstance"), e.alertInstance);
            o.insert(QStringLiteral("revisionCounter"), e.revisionCounter);
            a.append(o);
        }
        return a;
    }
    }
    // Reached only for a store value outside the enumerators.
    return QJsonValue();
}

QJsonObject NmeaJson::fields(NmeaMessage& message)
{
    QJsonObject out;
    const NmeaLayout& l = message.layout();
    for (int i = 0; i < l.fieldCount; ++i)
        out.insert(QLatin1String(l.fields[i].name), field(message, l.fields[i]));
    return out;
}

QString NmeaJson::fieldText(NmeaMessage& message, const NmeaField& f)
{
    return valueText(field(message, f));
}

bool NmeaJson::setField(NmeaMessage& message, const QString& name, const QJsonValue& value, QString* reason)
{
    const NmeaField* f = findField(message, name);
    if (f == nullptr) {
        *reason = QStringLiteral("no member ") + name;
        return false;
    }
    void* p = f->ref(&message);
    long long n = 0;
    bool ok = true;
    switch (f->store) {
    case FieldStore::Int:
        ok = toInt(value, INT_MIN, INT_MAX, INT_MAX, &n);
        if (ok)
            *static_cast<int*>(p) = static_cast<int>(n);
        break;
    case FieldStore::UInt8:
        ok = toInt(value, 0, 255, 255, &n);
        if (ok)
            *static_cast<unsigned char*>(p) = static_cast<unsigned char>(n);
        break;
    case FieldStore::UInt:
        ok = toInt(value, 0, UINT_MAX, UINT_MAX, &n);
        if (ok)
            *static_cast<unsigned int*>(p) = static_cast<unsigned int>(n);
        break;
    case FieldStore::ULong:
        if (value.isNull()) {
            *static_cast<unsigned long*>(p) = ULONG_MAX;
        } else {
            // Null is handled first because ULONG_MAX cannot pass through the long long; the -1
            // marker can then never match. The upper bound 2^53 is the largest integer a double
            // holds exactly.
            ok = toInt(value, 0, 1LL << 53, -1, &n);
            if (ok)
                *static_cast<unsigned long*>(p) = static_cast<unsigned long>(n);
        }
        break;
    case FieldStore::Float:
        if (value.isNull())
            *static_cast<float*>(p) = FLT_MAX;
        else if ((ok = value.isDouble()))
            *static_cast<float*>(p) = static_cast<float>(value.toDouble());
        break;
    case FieldStore::Text:
        if ((ok = value.isString()))
            *static_cast<QString*>(p) = value.toString();
        break;
    case FieldStore::Bool:
        if ((ok = value.isBool()))
            *static_cast<bool*>(p) = value.toBool();
        break;
    case FieldStore::IntList:
    case FieldStore::UIntList: {
        if (!(ok = value.isArray()))
            break;
        // Both lists are built in one pass and only the one matching the store is assigned; if any
        // element fails, the member keeps its old list.
        QList<int> ints;
        QList<unsigned int> uints;
        for (const QJsonValue& v : value.toArray()) {
            const bool isUnsigned = f->store == FieldStore::UIntList;
            // A null element becomes the member type's not-available marker.
            if (!(ok = toInt(v, isUnsigned ? 0 : INT_MIN, isUnsigned ? UINT_MAX : INT_MAX,
                             isUnsigned ? UINT_MAX : INT_MAX, &n)))
                break;
            ints.append(static_cast<int>(n));
            uints.append(static_cast<unsigned int>(n));
        }
        if (ok && f->store == FieldStore::IntList)
            *static_cast<QList<int>*>(p) = ints;
        else if (ok)
            *static_cast<QList<unsigned int>*>(p) = uints;
        break;
    }
    case FieldStore::TextList: {
        if (!(ok = value.isArray()))
            break;
        QStringList texts;
        for (const QJsonValue& v : value.toArray())
            texts.append(v.toString());
        *static_cast<QStringList*>(p) = texts;
        break;
    }
    case FieldStore::AlcList: {
        if (!(ok = value.isArray()))
            break;
        auto* list = static_cast<QList<MsgSingleALC>*>(p);
        // The old list is cleared before refilling; a non-object element or a missing key gives
        // empty text or 0.
        list->clear();
        for (const QJsonValue& v : value.toArray()) {
            const QJsonObject o = v.toObject();
            list->append(MsgSingleALC(o.value(QStringLiteral("manufacturerMnemonicCode")).toString(),
                                      o.value(QStringLiteral("alertIdendtifyer")).toInt(),
                                      o.value(QStringLiteral("alertInstance")).toInt(),
                                      o.value(QStringLiteral("revisionCounter")).toInt()));
        }
        break;
    }
    }
    if (!ok)
        *reason = QStringLiteral("value does not fit member ") + name;
    // Cleared whether or not the value was accepted.
    message.m_message.clear();
    return ok;
}
