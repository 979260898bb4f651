// ROT: rate of turn.
// $TIROT,-12.5,A*20
//        |     status: A valid, V invalid
//        rate of turn, degrees per minute (negative: bow turns to port)
#pragma once

#include "nmeamessage.h"

class MsgROT : public NmeaSentence<MsgROT>
{
public:
    static constexpr unsigned long ROThash = nmeaTypeHash("ROT");
    static const NmeaLayout Layout;

    MsgROT() = default;
    MsgROT(float rateOfTurn_, const QString& status_);

    float rateOfTurn = NMEA_NA_FLOAT;
    QString status;
};
