// RSH: reset of the sensor up-time counters.
// $PTRVRSH,*65
// No data fields; a received one may carry any number, which are ignored.
#pragma once

#include "nmeamessage.h"

class MsgRSH : public NmeaSentence<MsgRSH>
{
public:
    static constexpr unsigned long RSHhash = nmeaTypeHash("RSH");
    static const NmeaLayout Layout;

    MsgRSH() = default;

protected:
    void encodeFields(QString& out) override;
};
