// ALR: one alarm's state as the bridge alert systems know it, all fields kept as text.
// $VDALR,083015.00,001,A,V,STW above limit*3C
//        |         |   | | alarm description
//        |         |   | acknowledge state (A acknowledged, V unacknowledged)
//        |         |   alarm condition (A threshold exceeded, V not exceeded)
//        |         unique alarm number
//        time of alarm condition change, UTC hhmmss.ss
#pragma once

#include "nmeamessage.h"

class MsgALR : public NmeaSentence<MsgALR>
{
public:
    static constexpr unsigned long ALRhash = nmeaTypeHash("ALR");
    static const NmeaLayout Layout;

    MsgALR() = default;
    MsgALR(const QString& timeOfAlarm, const QString& uniqueAlarmNumber, const QString& alarmCondition,
           const QString& alarmAcknowledgeState, const QString& alarmDescription);

    QString timeOfAlarm;
    QString uniqueAlarmNumber;
    QString alarmCondition;
    QString alarmAcknowledgeState;
    QString alarmDescription;
};
