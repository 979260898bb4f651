/*
 * Parses the compiler's __DATE__ and __TIME__ texts into a date-time and reformats it as a digit
 * string.
 */
#include "compiledateandtime.h"

#include <QDateTime>
#include <QLocale>

QString CompileDateAndTime::timestampFromTexts(const QString& date, const QString& time, const QString& format)
{
    // __DATE__ pads single-digit days with a blank ("Jun  2 2018").
    const QString text = date.simplified() + time;
    // The C locale keeps English month names whatever the system locale is; "Jun 2 2018" plus
    // "12:12:51" reads as "Jun 2 201812:12:51".
    const QDateTime stamp = QLocale::c().toDateTime(text, QStringLiteral("MMM d yyyyhh:mm:ss"));
    return stamp.isValid() ? stamp.toString(format) : QString();
}

QString CompileDateAndTime::getCompileTimestampAsNumber()
{
    return timestampFromTexts(QStringLiteral(__DATE__), QStringLiteral(__TIME__), QStringLiteral("yyMMddHHmmss"));
}

QString CompileDateAndTime::getCompileDateAsNumber()
{
    return timestampFromTexts(QStringLiteral(__DATE__), QStringLiteral(__TIME__), QStringLiteral("yyMMdd"));
}
