// HBT: heartbeat, the sender's period and a counter that shows it is still running.
// $VDHBT,5,A,3*27
//        | | sequential counter
//        | status (A normal operation, V not)
//        heartbeat period, s
#pragma once

#include "nmeamessage.h"

class MsgHBT : public NmeaSentence<MsgHBT>
{
public:
    static constexpr unsigned long HBThash = nmeaTypeHash("HBT");
    static const NmeaLayout Layout;

    MsgHBT() = default;
    MsgHBT(int nHeartBeatPeriod, const QString& strValid, int nHeartBeatCounter);

    int nHeartBeatPeriod = NMEA_NA_INT;
    QString strValid;
    int nHeartBeatCounter = NMEA_NA_INT;
};
