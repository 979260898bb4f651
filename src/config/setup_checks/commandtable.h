// The integer configuration commands (ICM) as tables: each command is described once, next to
// its record, by where each value stands, which record property it carries, how it is scaled
// and which values the unit can use. Reading a received command and building the unit's
// answer both walk that one table, so the two directions cannot drift apart.
//
// Adding a command: list its fields next to the owner of its record (helpers below), let the
// owner apply it with SetupOwner::applyCommand (or CommandTable::apply on a candidate record
// when storing needs more than plain properties) and answer with SetupOwner::commandParameters.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <span>

// One integer of a command.
struct CommandField
{
    int position;
    // The record property (its JSON key). Null: checked here, used by the command's own code.
    const char* property;
    // The integer is value × scale (1 for whole numbers, flags and choices).
    int scale;
    // Values the unit can use, in the property's own unit (after dividing by scale).
    double min;
    double max;
    // Flags take any value, non-zero meaning true.
    bool flag = false;
    // For a text property: the integer is the index of its text here. A stored text not in the
    // list is sent as 0, the list's first entry.
    std::span<const char* const> texts = {};
};

// Table rows, so a table reads as one line per value.
constexpr CommandField commandNumber(int position, const char* property, double min, double max)
{
    return {position, property, 1, min, max};
}
constexpr CommandField commandScaled(int position, const char* property, int scale, double min, double max)
{
    return {position, property, scale, min, max};
}
constexpr CommandField commandFlag(int position, const char* property)
{
    return {position, property, 1, 0, 1, true};
}
constexpr CommandField commandChoice(int position, const char* property, std::span<const char* const> texts)
{
    return {position, property, 1, 0, static_cast<double>(texts.size()) - 1, false, texts};
}

// Stateless; used from the main thread by the setup owners.
class CommandTable
{
public:
    // Parameters the table needs: its largest position + 1.
    static int length(std::span<const CommandField> fields);

    // The empty text when every field of the table is present and in range; otherwise what is
    // wrong with the first field that is not ("draft: 5000 outside 0 to 30").
    static QString check(const QList<int>& parameters, std::span<const CommandField> fields);

    // Writes the table's properties from the parameters into the record, after checking the
    // whole command first: on a fault nothing is written and the fault is returned (as check).
    static QString apply(QObject& record, const QList<int>& parameters, std::span<const CommandField> fields);

    // The values of the table's properties in command form, `count` parameters long (the
    // table's length when negative); positions the table leaves to its command's code are 0.
    static QList<int> encode(const QObject& record, std::span<const CommandField> fields, int count = -1);

    // The property value one field's integer stands for (no range check).
    static QVariant decodeValue(const QMetaProperty& property, const CommandField& field, int value);
};
