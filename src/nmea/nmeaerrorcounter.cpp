/*
 * Lets code outside the class emit the signal.
 */
#include "nmeaerrorcounter.h"

void NmeaErrorCounter::emitSigError(int errorType)
{
    emit sigError(errorType);
}
