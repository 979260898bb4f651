// The program's build date and time as numbers, used in log trailers and version stamps.
#pragma once

#include <QString>

class CompileDateAndTime
{
public:
    static QString getCompileTimestampAsNumber(); // "yyMMddHHmmss"
    static QString getCompileDateAsNumber();      // "yyMMdd"
    // Converts compiler texts such as "Jun 20 2018" and "12:12:51"; empty when they do not read.
    static QString timestampFromTexts(const QString& date, const QString& time, const QString& format);
};
