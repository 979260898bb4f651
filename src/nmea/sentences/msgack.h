// ACK: a bridge display acknowledges one alarm by its number.
// $IIACK,1*54
//        unique alarm number
#pragma once

#include "nmeamessage.h"

class MsgACK : public NmeaSentence<MsgACK>
{
public:
    static constexpr unsigned long ACKhash = nmeaTypeHash("ACK");
    static const NmeaLayout Layout;

    MsgACK() = default;
    explicit MsgACK(int uniqueAlarmNumber);

    int uniqueAlarmNumber = NMEA_NA_INT;
};
