/*
 * Works on either a given store or the singleton. getTimeInstance keeps the parts only after every
 * range check passes, and any failure leaves all three parts empty.
 */
#include "utc_time.h"

#include "logger.h"
#include "systemvariables.h"

QString UTC_Time::getTimeStample(SystemVariables& vars)
{
    for (varString* source : {vars.utcTime_ZDG, vars.utcTime_ZDA, vars.utcTime_GGA, vars.utcTime_RMC}) {
        if (source->getValidity())
            return source->getValue();
    }
    return QString();
}

QString UTC_Time::getTimeStample()
{
    return getTimeStample(*SystemVariables::getInstance());
}

bool UTC_Time::getTimeInstance(SystemVariables& vars)
{
    const QString text = getTimeStample(vars);
    if (text.size() < 6) {
        clear();
        return false;
    }
    const QString h = text.left(2);
    const QString m = text.mid(2, 2);
    const QString s = text.mid(4);
    bool hOk = false;
    bool mOk = false;
    bool sOk = false;
    const int hv = h.toInt(&hOk);
    const int mv = m.toInt(&mOk);
    const double sv = s.toDouble(&sOk);
    // Seconds below 61 are accepted, which lets a leap second of 60.x through: 60.5 passes and
    // 61.0 fails. A field such as "1a" fails its conversion.
    if (!hOk || !mOk || !sOk || hv < 0 || hv > 23 || mv < 0 || mv > 59 || sv < 0.0 || sv >= 61.0) {
        Logger::instance()->append(QStringLiteral("Error in UTC time:") + text, LOG_WARNING);
        clear();
        return false;
    }
    // The substrings are stored rather than the parsed numbers, so leading zeros and fractional
    // seconds are kept.
    hours = h;
    minuts = m;
    seconds = s;
    return true;
}

bool UTC_Time::getTimeInstance()
{
    return getTimeInstance(*SystemVariables::getInstance());
}

void UTC_Time::clear()
{
    hours.clear();
    minuts.clear();
    seconds.clear();
}
