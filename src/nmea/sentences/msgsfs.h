// SFS: a sensor test or simulation command with its speeds, from a display.
// $PTRVSFS,Start,5.0,0.3*2C
//          |     |   transverse speed, kn
//          |     longitudinal speed, kn
//          command ("Start", "Stop", "MX44_start", "GPS_stop", "AlarmStart" ...)
#pragma once

#include "nmeamessage.h"

class MsgSFS : public NmeaSentence<MsgSFS>
{
public:
    static constexpr unsigned long SFShash = nmeaTypeHash("SFS");
    static const NmeaLayout Layout;

    MsgSFS() = default;

    QString simCommand;
    float speedLong = NMEA_NA_FLOAT;
    float speedTrans = NMEA_NA_FLOAT;
};
