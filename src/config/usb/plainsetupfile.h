// One flat setup record as text ({ "name" : value, ... }), split into names and values so
// that an imported record can be laid over the unit's own without going through its types:
// names keep their quotes and blanks (` "vesselMaxSpeed" `), values their text form.
#pragma once

#include <QString>
#include <QStringList>

// A value type; any thread.
class PlainSetupFile
{
public:
    PlainSetupFile() = default;
    // Braces are dropped, the text is split at "," and each piece at ":"; a piece that does
    // not split into exactly two parts is dropped. Commas, colons and braces inside a quoted
    // text belong to the text (a unit name "Deck 2, aft" stays one value).
    explicit PlainSetupFile(const QString& text);

    QString getName(int i) const { return fieldNames.value(i); }
    QString getValue(int i) const { return fieldValues.value(i); }
    // Names compare without their surrounding blanks, so a record written by another tool
    // (other spacing, line breaks) still finds its fields.
    int getIndex(const QString& name) const;
    QString getValue(const QString& name) const;
    void setValue(int i, const QString& value);
    void setValue(const QString& name, const QString& value);
    int getSetupLength() const { return static_cast<int>(fieldNames.size()); }
    // "{" name ":" value, ... "}"
    QString getSetupString() const;

    // Splits at `separator` outside quoted texts (a backslash escapes inside quotes).
    static QStringList splitOutsideQuotes(const QString& text, QChar separator);

private:
    QStringList fieldNames;
    QStringList fieldValues;
};
