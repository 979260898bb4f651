// ZTG: UTC and time to go to a destination waypoint.
// $GPZTG,145832.12,042359.17,WPT*24
//        |         |         destination waypoint identifier
//        |         time to go hhmmss.ss
//        UTC time hhmmss.ss
#pragma once

#include "nmeamessage.h"

class MsgZTG : public NmeaSentence<MsgZTG>
{
public:
    static constexpr unsigned long ZTGhash = nmeaTypeHash("ZTG");
    static const NmeaLayout Layout;

    MsgZTG() = default;
    MsgZTG(const QString& time_, const QString& timeToGo_, const QString& destinationWaypointID_);

    QString time;
    QString timeToGo;
    QString destinationWaypointID;
};
