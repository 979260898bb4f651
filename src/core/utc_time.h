// The current UTC time from the best available sentence (ZDG, ZDA, GGA, RMC in that order),
// as text and split into hours, minutes and seconds.
#pragma once

#include <QString>

class SystemVariables;

// Used from the main thread.
class UTC_Time
{
public:
    // The time text of the first valid source, else empty.
    static QString getTimeStample(SystemVariables& vars);
    static QString getTimeStample();

    // Splits the current time text "hhmmss[.ss]"; a text shorter than six characters, or one
    // that is not a time, clears the stored time (false; the latter is logged).
    bool getTimeInstance(SystemVariables& vars);
    bool getTimeInstance();
    void clear();

    QString hours;
    QString minuts;
    QString seconds;
};
