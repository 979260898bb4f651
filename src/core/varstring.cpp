/*
 * Holds the latest string value with its time stamp and a tick counter that invalidates it.
 */
#include "varstring.h"

varString::varString(QObject* parent) : QObject(parent), value(QString()) {}

void varString::setValue(const QString& v, quint64 ts)
{
    value = v;
    timeStamp = ts;
    timeCouter = 0;
    status = 1;
    validity = true;
}

void varString::setValidity(bool valid)
{
    validity = valid;
}

void varString::increaseTimeCounter()
{
    ++timeCouter;
    // The test is equality, so ticks after the period keep counting without calling setValidity
    // again.
    if (timeCouter == validityPeriod)
        setValidity(false);
}
