/*
 * Checks, decodes and encodes a command's integer parameters against a QObject record by walking a
 * table of CommandField rows. check tests presence, the NMEA not-available marker and the scaled
 * range of each field. apply runs check over the whole list before writing any property, so a
 * presence or range fault leaves the record as it was. encode reads the same properties back into
 * integers, and its type branches match decodeValue's. Properties are looked up by name through
 * the meta-object, and a name the record lacks is logged under config.commandtable.
 */
#include "commandtable.h"

#include "nmeafield.h"
#include "unitconverter.h"

#include <QLoggingCategory>
#include <QMetaProperty>
#include <cmath>

Q_LOGGING_CATEGORY(lcCommandTable, "config.commandtable")

namespace {
// A field without a property is named by its position, so a field at position 3 reports as "value
// 3".
QString fieldName(const CommandField& field)
{
    return field.property ? QString::fromLatin1(field.property)
                          : QStringLiteral("value %1").arg(field.position);
}

// Limits compared in command form, where they are exact integers.
long long scaledLimit(double limit, int scale)
{
    // Rounding to the nearest integer, rather than truncating, keeps a product that lands just
    // below a whole number from losing one; scale 10 with limits 0 and 3.0 gives 0 to 30.
    return std::llround(limit * scale);
}

QMetaProperty propertyOf(const QMetaObject& meta, const char* name)
{
    // An unknown name is logged as critical and gives an invalid QMetaProperty, which apply
    // reports as a fault and encode skips.
    const int index = meta.indexOfProperty(name);
    if (index < 0)
        qCCritical(lcCommandTable) << "no property" << name << "in" << meta.className();
    return index < 0 ? QMetaProperty() : meta.property(index);
}
} // namespace

int CommandTable::length(std::span<const CommandField> fields)
{
    // Positions need not be sorted or contiguous: positions 0, 2 and 5 give 6, and an empty table
    // gives 0.
    int n = 0;
    for (const CommandField& field : fields)
        n = std::max(n, field.position + 1);
    return n;
}

QString CommandTable::check(const QList<int>& parameters, std::span<const CommandField> fields)
{
    for (const CommandField& field : fields) {
        // Fields are tested in table order and the first fault is returned; a list too short for a
        // field's position reports how many values arrived.
        if (field.position >= parameters.size())
            return fieldName(field) + QStringLiteral(": missing (%1 values)").arg(parameters.size());
        const int value = parameters[field.position];
        // The marker is refused for every field, flags included.
        if (value == NMEA_NA_INT)
            return fieldName(field) + QStringLiteral(": empty");
        // Flags skip the range test, so any integer other than the marker passes.
        if (field.flag)
            continue;
        // Both limits are inclusive.
        if (value < scaledLimit(field.min, field.scale) || value > scaledLimit(field.max, field.scale)) {
            return fieldName(field) + QStringLiteral(": %1 outside %2 to %3")
                                          .arg(value)
                                          .arg(scaledLimit(field.min, field.scale))
                                          .arg(scaledLimit(field.max, field.scale));
        }
    }
    return QString();
}

QVariant CommandTable::decodeValue(const QMetaProperty& property, const CommandField& field, int value)
{
    // This test comes before the text list, so a flag or bool property always decodes as value !=
    // 0.
    if (field.flag || property.typeId() == QMetaType::Bool)
        return value != 0;
    // Through apply, the commandChoice range of 0 to size - 1 is checked first, which keeps this
    // index inside the list.
    if (!field.texts.empty())
        return QString::fromLatin1(field.texts[static_cast<size_t>(value)]);
    switch (property.typeId()) {
    case QMetaType::Float:
        // Undoes the header's value × scale form, with the field's scale passed to UnitConverter.
        return UnitConverter::intToFloat(value, static_cast<float>(field.scale));
    case QMetaType::Double:
        return static_cast<double>(UnitConverter::intToFloat(value, static_cast<float>(field.scale)));
    case QMetaType::UInt:
        return static_cast<uint>(value);
    default:
        return value;
    }
}

QString CommandTable::apply(QObject& record, const QList<int>& parameters,
                            std::span<const CommandField> fields)
{
    // Checking the whole list before the first write keeps a faulty command from changing some
    // properties and not others.
    const QString fault = check(parameters, fields);
    if (!fault.isEmpty())
        return fault;
    const QMetaObject& meta = *record.metaObject();
    for (const CommandField& field : fields) {
        if (!field.property)
            continue;
        const QMetaProperty property = propertyOf(meta, field.property);
        // A failed lookup or write ends the loop with a fault, and properties written before it
        // keep their new values.
        if (!property.isValid() ||
            !property.write(&record, decodeValue(property, field, parameters[field.position])))
            return fieldName(field) + QStringLiteral(": not a property of ") +
                   QLatin1String(meta.className());
    }
    return QString();
}

QList<int> CommandTable::encode(const QObject& record, std::span<const CommandField> fields, int count)
{
    // A negative count sizes the list from the table; a smaller count drops fields beyond it, and
    // a larger one leaves the extra positions at 0.
    QList<int> out(count < 0 ? length(fields) : count, 0);
    const QMetaObject& meta = *record.metaObject();
    for (const CommandField& field : fields) {
        if (!field.property || field.position >= out.size())
            continue;
        const QMetaProperty property = propertyOf(meta, field.property);
        if (!property.isValid())
            continue;
        const QVariant value = property.read(&record);
        int& slot = out[field.position];
        if (field.flag || property.typeId() == QMetaType::Bool) {
            slot = value.toBool() ? 1 : 0;
        } else if (!field.texts.empty()) {
            // A text not in the list sends 0; when a text appears twice in the list, the last
            // matching index wins because the loop does not stop.
            slot = 0;
            for (size_t i = 0; i < field.texts.size(); ++i) {
                if (value.toString() == QLatin1String(field.texts[i]))
                    slot = static_cast<int>(i);
            }
        } else if (property.typeId() == QMetaType::Float || property.typeId() == QMetaType::Double) {
            slot = UnitConverter::floatToInt(value.toFloat(), static_cast<float>(field.scale));
        } else {
            slot = value.toInt();
        }
    }
    return out;
}
