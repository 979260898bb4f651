// The checks a setup value passes before it is stored: values reach the setup records from
// displays, from files on a USB stick and from the board's EEPROM, and from there they end up
// in files, in sentences sent to other equipment and in shell commands. A refused value is
// logged once and leaves the record as it was.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <span>

// Stateless; called from the main thread by the setup owners.
class SetupValueCheck
{
public:
    // The value to store (the one given or its canonical form), or nothing when it is refused.
    using Check = std::optional<QVariant> (*)(const QVariant&);
    // The check of one record property, named by its JSON key. Properties without a rule
    // take any value of their type.
    struct FieldRule
    {
        const char* property;
        Check check;
    };

    // Longest texts accepted: identities and modes are short words, the update state a
    // short sentence.
    static constexpr qsizetype MaxShortText = 16;
    static constexpr qsizetype MaxText = 64;
    // A unit name is a log file name on the stick and a field of a sentence of at most 82
    // characters that also carries other fields.
    static constexpr qsizetype MaxUnitName = 32;

    // "10.001.2.3" gives "10.1.2.3"; empty unless the text is four decimal octets 0-255.
    static QString ipv4(const QString& text);
    // A system function identifier: two capital letters and a number of one to four digits,
    // given back with the number printed as four digits ("VD7" gives "VD0007"), which is
    // how the identifier is sent (talker + "%04d"). Empty for anything else: small letters,
    // blanks, signs, separators, or five digits, which would not fit the four-digit field.
    static QString identifier(const QString& text);
    // One of the IEC 61162-450 transmission groups, "MISC" to "PROP".
    static bool isGroupName(const QString& text);
    // Printable ASCII without the characters that delimit NMEA sentences and fields
    // ("$", "!", ",", "*", "\", "^", "~"), at most maxLength characters.
    static bool isSentenceText(const QString& text, qsizetype maxLength);
    // A sentence text that is also one plain file name on a FAT stick: not blank, no blank at
    // either end, no leading ".", no "..", none of / \ : * ? " < > |.
    static bool isUnitName(const QString& text);
    // Finite and not the missing-value marker of its type.
    static bool isSettingNumber(float value);
    static bool isSettingNumber(int value);

    // Ready-made checks for rule tables.
    static std::optional<QVariant> checkIpv4(const QVariant& value);
    static std::optional<QVariant> checkIdentifier(const QVariant& value);
    static std::optional<QVariant> checkGroup(const QVariant& value);
    static std::optional<QVariant> checkShortText(const QVariant& value);
    static std::optional<QVariant> checkText(const QVariant& value);
    static std::optional<QVariant> checkUnitName(const QVariant& value);
    // Numbers (int, unsigned, float) that are settings, not missing values.
    static std::optional<QVariant> checkNumber(const QVariant& value);
    static std::optional<QVariant> checkNonNegative(const QVariant& value);
    static std::optional<QVariant> checkPositive(const QVariant& value);

    // Logs a refused value with the file and property it was meant for; returns false so a
    // setter can return it.
    static bool refuse(const QString& fileName, const char* property, const QVariant& value);

    // Stores one value through its rule; false (record untouched, refusal logged) when the
    // rule refuses it or the record has no such property.
    static bool store(QObject& record, const char* property, const QVariant& value,
                      std::span<const FieldRule> rules, const QString& fileName);

    // Checks a record just read from a file against the rules: a refused value is replaced
    // by the one `previous` holds (and logged), a value with a canonical form takes it.
    // True when any property changed.
    static bool repair(QObject& loaded, const QObject& previous, std::span<const FieldRule> rules,
                       const QString& fileName);

    // Bounded, single-line form of a value for the log.
    static QString printable(const QVariant& value);
};
