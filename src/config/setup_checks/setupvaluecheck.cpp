/*
 * Implements the value checks that setup rule tables point to. These cover text checks for
 * sentence fields, unit names, identifiers and IPv4 addresses, and sign checks for numbers that
 * refuse the NMEA not-available markers. Each check returns the value to store, possibly in
 * canonical form, or nothing. store looks up a property's rule by name, runs it and writes through
 * the meta-object, while repair runs every rule over a freshly loaded record and restores the
 * previous value for each refused one. Each refusal is written both to the logging category and to
 * the Logger.
 */
#include "setupvaluecheck.h"

#include "logger.h"
#include "multicastgroups.h"
#include "netinterface.h"
#include "nmeafield.h"

#include <QLoggingCategory>
#include <QMetaProperty>
#include <cmath>

Q_LOGGING_CATEGORY(lcSetupValueCheck, "config.setupvaluecheck")

namespace {
const QString SentenceDelimiters = QStringLiteral("$!,*\\^~");
const QString ForbiddenInFileName = QStringLiteral("/\\:*?\"<>|");

// Turns a yes/no test into the Check form, keeping the value unchanged when it passes.
std::optional<QVariant> keepIf(bool ok, const QVariant& value)
{
    return ok ? std::optional<QVariant>(value) : std::nullopt;
}

bool isFloating(const QVariant& value)
{
    return value.typeId() == QMetaType::Float || value.typeId() == QMetaType::Double;
}

// -1 below zero, 0 at zero, 1 above; nothing for a value that is no setting number.
std::optional<int> signOf(const QVariant& value)
{
    // Float and double values must be finite both as double and after narrowing to float, and must
    // not be either sign of the float marker.
    if (isFloating(value)) {
        const double d = value.toDouble();
        const float f = value.toFloat();
        if (!std::isfinite(d) || !SetupValueCheck::isSettingNumber(f))
            return std::nullopt;
        return d < 0 ? -1 : (d > 0 ? 1 : 0);
    }
    bool ok = false;
    // Any value QVariant can turn into a whole number reaches here; the int marker counts as no
    // number.
    const qlonglong n = value.toLongLong(&ok);
    if (!ok || n == NMEA_NA_INT)
        return std::nullopt;
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}
} // namespace

QString SetupValueCheck::ipv4(const QString& text)
{
    return NetInterface::canonicalIpv4(text);
}

QString SetupValueCheck::identifier(const QString& text)
{
    // Three to six characters: two letters plus one to four digits, so "VD12345" is refused by
    // length alone.
    if (text.size() < 3 || text.size() > 6)
        return QString();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // The first two characters must be A to Z and the rest 0 to 9, so signs, blanks and small
        // letters fail.
        const bool ok = i < 2 ? (c >= u'A' && c <= u'Z') : (c >= u'0' && c <= u'9');
        if (!ok)
            return QString();
    }
    // The digits are reprinted zero-padded to four places: "VD7" gives "VD0007", and "VD0042"
    // stays "VD0042".
    return text.left(2) + QStringLiteral("%1").arg(text.mid(2).toInt(), 4, 10, QLatin1Char('0'));
}

bool SetupValueCheck::isGroupName(const QString& text)
{
    return MulticastGroups::isName(text);
}

bool SetupValueCheck::isSentenceText(const QString& text, qsizetype maxLength)
{
    if (text.size() > maxLength)
        return false;
    for (const QChar c : text) {
        // Allows only 0x20 to 0x7e, which also excludes tabs and line breaks, then drops the
        // delimiter characters.
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || SentenceDelimiters.contains(c))
            return false;
    }
    return true;
}

bool SetupValueCheck::isUnitName(const QString& text)
{
    // A trimmed form that differs from the text means a blank at either end; an all-blank name
    // trims to empty and is refused.
    if (!isSentenceText(text, MaxUnitName) || text.trimmed().isEmpty() || text.trimmed() != text)
        return false;
    // A leading dot or any ".." is refused, so names such as "." or "a..b" never reach the file
    // system.
    if (text.startsWith(QLatin1Char('.')) || text.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : text) {
        if (ForbiddenInFileName.contains(c))
            return false;
    }
    return true;
}

bool SetupValueCheck::isSettingNumber(float value)
{
    // Both signs of the float marker are refused.
    return std::isfinite(value) && value != NMEA_NA_FLOAT && value != -NMEA_NA_FLOAT;
}

bool SetupValueCheck::isSettingNumber(int value)
{
    return value != NMEA_NA_INT;
}

std::optional<QVariant> SetupValueCheck::checkIpv4(const QVariant& value)
{
    const QString canonical = ipv4(value.toString());
    // ipv4 returns empty for anything that is not an address, so the empty result is the refusal,
    // and the canonical text replaces the input.
    return canonical.isEmpty() ? std::nullopt : std::optional<QVariant>(canonical);
}

std::optional<QVariant> SetupValueCheck::checkIdentifier(const QVariant& value)
{
    const QString canonical = identifier(value.toString());
    return canonical.isEmpty() ? std::nullopt : std::optional<QVariant>(canonical);
}

std::optional<QVariant> SetupValueCheck::checkGroup(const QVariant& value)
{
    return keepIf(isGroupName(value.toString()), value);
}

std::optional<QVariant> SetupValueCheck::checkShortText(const QVariant& value)
{
    return keepIf(isSentenceText(value.toString(), MaxShortText), value);
}

std::optional<QVariant> SetupValueCheck::checkText(const QVariant& value)
{
    return keepIf(isSentenceText(value.toString(), MaxText), value);
}

std::optional<QVariant> SetupValueCheck::checkUnitName(const QVariant& value)
{
    return keepIf(isUnitName(value.toString()), value);
}

std::optional<QVariant> SetupValueCheck::checkNumber(const QVariant& value)
{
    return keepIf(signOf(value).has_value(), value);
}

std::optional<QVariant> SetupValueCheck::checkNonNegative(const QVariant& value)
{
    const std::optional<int> sign = signOf(value);
    // Zero passes here but not in checkPositive.
    return keepIf(sign && *sign >= 0, value);
}

std::optional<QVariant> SetupValueCheck::checkPositive(const QVariant& value)
{
    const std::optional<int> sign = signOf(value);
    return keepIf(sign && *sign > 0, value);
}

QString SetupValueCheck::printable(const QVariant& value)
{
    // Shows at most 64 characters, turns control characters and DEL into '?', and appends "..."
    // when cut, so a 100-character value logs as 64 characters plus "...".
    constexpr qsizetype Shown = 64;
    const QString text = value.toString();
    QString out;
    for (const QChar c : text.left(Shown))
        out += (c.unicode() < 0x20 || c.unicode() == 0x7f) ? QLatin1Char('?') : c;
    if (text.size() > Shown)
        out += QStringLiteral("...");
    return out;
}

bool SetupValueCheck::refuse(const QString& fileName, const char* property, const QVariant& value)
{
    const QString line = QStringLiteral("Rejected setup value ") + QLatin1String(property) +
                         QStringLiteral(" for ") + fileName + QStringLiteral(": \"") + printable(value) +
                         QLatin1Char('"');
    qCWarning(lcSetupValueCheck).noquote() << line;
    Logger::instance()->append(line, LOG_WARNING);
    // Always false, so callers can return it directly as a refusal.
    return false;
}

namespace {
const SetupValueCheck::FieldRule* ruleFor(std::span<const SetupValueCheck::FieldRule> rules,
                                          const char* property)
{
    // The first rule with a matching name is used; no match gives null, and store then writes the
    // value unchecked.
    for (const SetupValueCheck::FieldRule& rule : rules) {
        if (qstrcmp(rule.property, property) == 0)
            return &rule;
    }
    return nullptr;
}
} // namespace

bool SetupValueCheck::store(QObject& record, const char* property, const QVariant& value,
                            std::span<const FieldRule> rules, const QString& fileName)
{
    const QMetaObject* meta = record.metaObject();
    const int index = meta->indexOfProperty(property);
    if (index < 0) {
        qCCritical(lcSetupValueCheck) << "no property" << property << "in" << meta->className();
        return false;
    }
    // Starts as the given value and is replaced by the canonical form the rule returns.
    QVariant stored = value;
    if (const FieldRule* rule = ruleFor(rules, property)) {
        const std::optional<QVariant> checked = rule->check(value);
        // A refused value is logged and the record is not written.
        if (!checked)
            return refuse(fileName, property, value);
        stored = *checked;
    }
    // A write QMetaProperty cannot perform is logged as critical and returns false without a
    // refusal line.
    if (!meta->property(index).write(&record, stored)) {
        qCCritical(lcSetupValueCheck) << "cannot write" << property << "of" << meta->className();
        return false;
    }
    return true;
}

bool SetupValueCheck::repair(QObject& loaded, const QObject& previous, std::span<const FieldRule> rules,
                             const QString& fileName)
{
    bool changed = false;
    // Walks the rules, not the record's properties, so properties without a rule are kept as
    // loaded.
    for (const FieldRule& rule : rules) {
        const QVariant value = loaded.property(rule.property);
        const std::optional<QVariant> checked = rule.check(value);
        if (!checked) {
            refuse(fileName, rule.property, value);
            // The refused value is replaced by the one held before the load.
            loaded.setProperty(rule.property, previous.property(rule.property));
            changed = true;
        } else if (*checked != value) {
            loaded.setProperty(rule.property, *checked);
            changed = true;
        }
    }
    return changed;
}
