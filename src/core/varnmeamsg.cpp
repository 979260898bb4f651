#include "varnmeamsg.h"

#include "nmeamessage.h"

varNmeaMsg::varNmeaMsg(QObject* parent) : QObject(parent) {}

varNmeaMsg::~varNmeaMsg()
{
    delete nmeaMessage;
}

void varNmeaMsg::setNmeaMessage(const NmeaMessage* message, quint64 ts)
{
    // Cloned before the old copy goes, so handing back our own copy is safe.
    NmeaMessage* copy = message != nullptr ? message->clone() : nullptr;
    delete nmeaMessage;
    nmeaMessage = copy;
    timeStamp = ts;
    timeCouter = 0;
    status = 1;
    validity = copy != nullptr;
}

void varNmeaMsg::increaseTimeCounter()
{
    ++timeCouter;
    if (timeCouter == validityPeriod)
        validity = false;
}
