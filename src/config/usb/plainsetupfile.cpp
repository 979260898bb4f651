/*
 * Parses one flat record into parallel name and value lists and prints it back. withoutBraces and
 * splitOutsideQuotes share one quote-aware scan: a double quote opens a quoted text, a backslash
 * inside it escapes the next character, and separators or braces inside it count as plain
 * characters.
 */
#include "plainsetupfile.h"

namespace {
// Braces outside quoted texts go; inside they are part of a value.
QString withoutBraces(const QString& text)
{
    // Every brace outside quotes is dropped, not only the outer pair.
    QString out;
    out.reserve(text.size());
    bool quoted = false;
    bool escaped = false;
    for (const QChar c : text) {
        if (quoted) {
            if (escaped)
                escaped = false;
            else if (c == QLatin1Char('\\'))
                escaped = true;
            else if (c == QLatin1Char('"'))
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('{') || c == QLatin1Char('}')) {
            continue;
        }
        out += c;
    }
    return out;
}
} // namespace

QStringList PlainSetupFile::splitOutsideQuotes(const QString& text, QChar separator)
{
    QStringList parts;
    QString current;
    bool quoted = false;
    bool escaped = false;
    // Separators are left out of the parts. Text with n separators outside quotes gives n + 1
    // parts, so an empty text gives one empty part.
    for (const QChar c : text) {
        if (quoted) {
            if (escaped)
                escaped = false;
            else if (c == QLatin1Char('\\'))
                escaped = true;
            else if (c == QLatin1Char('"'))
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == separator) {
            parts << current;
            current.clear();
            continue;
        }
        current += c;
    }
    parts << current;
    return parts;
}

PlainSetupFile::PlainSetupFile(const QString& text)
{
    // Names and values keep their blanks and quotes: for { "a" : 1 } the name is ` "a" ` and the
    // value is ` 1 `.
    const QStringList pieces = splitOutsideQuotes(withoutBraces(text), QLatin1Char(','));
    for (const QString& piece : pieces) {
        const QStringList pair = splitOutsideQuotes(piece, QLatin1Char(':'));
        // A piece with no colon, such as the empty piece after a trailing comma, or with two
        // colons, is skipped, so printing the record back leaves it out.
        if (pair.size() != 2)
            continue;
        fieldNames << pair.at(0);
        fieldValues << pair.at(1);
    }
}

int PlainSetupFile::getIndex(const QString& name) const
{
    // Returns the first match, so a duplicated name only ever finds its first occurrence; -1 means
    // absent.
    const QString wanted = name.trimmed();
    for (int i = 0; i < fieldNames.size(); ++i)
        if (fieldNames.at(i).trimmed() == wanted)
            return i;
    return -1;
}

QString PlainSetupFile::getValue(const QString& name) const
{
    return getValue(getIndex(name));
}

void PlainSetupFile::setValue(int i, const QString& value)
{
    // Out-of-range indexes, including -1 from a failed lookup, are ignored.
    if (i >= 0 && i < fieldValues.size())
        fieldValues[i] = value;
}

void PlainSetupFile::setValue(const QString& name, const QString& value)
{
    setValue(getIndex(name), value);
}

QString PlainSetupFile::getSetupString() const
{
    QString text = QStringLiteral("{");
    for (int i = 0; i < fieldNames.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        // Fields are joined with bare commas and colons. Every blank stays inside a name or value,
        // so `{ "a" : 1 }` prints back byte for byte.
        text += fieldNames.at(i) + QLatin1Char(':') + fieldValues.at(i);
    }
    return text + QLatin1Char('}');
}
