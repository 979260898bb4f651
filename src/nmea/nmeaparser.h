// Turns one received line into a sentence object, and holds the number conversions
// (with the empty-field convention) that every sentence class uses.
#pragma once

#include "nmeamessage.h"

#include <QString>
#include <QStringList>
#include <QStringView>

class NmeaParser
{
public:
    // Never null; the caller owns the result (a sentence class, MsgUnknown or MsgErr).
    static NmeaMessage* parse(const QString& line);
    static NmeaMessage* createMessage(const QString& type, unsigned long key, const QStringList& fields);
    static NmeaMessage* createMessage(QStringView type, unsigned long key, NmeaFields fields);
    static unsigned long calculateMessageTypeHash(QStringView type);
    static unsigned long calculateMessageTypeHash(const QString& type) { return calculateMessageTypeHash(QStringView(type)); }

    // Empty text is "not available": the largest value of the type, with ok = true.
    static int StringToInt(QStringView text, bool* ok);
    static float StringToFloat(QStringView text, bool* ok);
    static unsigned long StringToULong(QStringView text, bool* ok);

    static QString NumberToString(int value);
    static QString NumberToString(float value, char format, int precision);
    static QString NumberToDisplayString(int value);
    static QString NumberToDisplayString(float value, char format, int precision);
    static QString NumberToStringSigned(int value);
    static QString NumberToStringSigned(float value, char format, int precision);
    static QString UlongToString(unsigned long value);
    static QString UlongToString_FixedLenght(unsigned long value, int width);
    static QString UintToString_FixedLength(unsigned int value, int width);
    static QString IntToString_FixedLength(int value, int width, char fill);
    static QString FloatToString_FixedLength(float value, int integerDigits, int decimals);
    static QString FloatToString_FixedLength_Signed(float value, int integerDigits, int decimals);

    static bool isNumberValidInt(int value);
    static bool isNumberValidFloat(float value);

    // The configured number of decimals and source talker that output sentences use.
    static int getNumberOfDecimals();
    static QString getSourceTalker();

    // Appending forms used by the encoders (no temporary strings).
    static void appendInt(QString& out, int value);
    static void appendFloat(QString& out, float value, int precision, bool signedPlus);
    static void appendULong(QString& out, unsigned long value, int width);

    // The same texts as Latin-1 into `buffer`, which holds NUMBER_TEXT_MAX characters;
    // each returns the length (0 for a value that is not available). writeULong pads to
    // at most 100 digits.
    static constexpr int NUMBER_TEXT_MAX = 128;
    static int writeInt(char* buffer, int value);
    static int writeFloat(char* buffer, float value, int precision, bool signedPlus);
    static int writeULong(char* buffer, unsigned long value, int width);
};
