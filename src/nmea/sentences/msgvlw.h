// VLW: cumulative and trip distance through water and over ground.
// $VDVLW,1234.56,N,12.34,N,1250.00,N,12.50,N*5C
//        |       | |     | |       | |     N
//        |       | |     | |       | ground distance since reset, nmi
//        |       | |     | |       N
//        |       | |     | total cumulative ground distance, nmi
//        |       | |     N
//        |       | water distance since reset, nmi
//        |       N
//        total cumulative water distance, nmi
#pragma once

#include "nmeamessage.h"

class MsgVLW : public NmeaSentence<MsgVLW>
{
public:
    static constexpr unsigned long VLWhash = nmeaTypeHash("VLW");
    static const NmeaLayout Layout;

    MsgVLW() = default;
    MsgVLW(float totCumulativeWaterDist_, const QString& totCumulativeWaterDistUnit_,
           float waterDistSinceReset_, const QString& waterDistSinceResetUnit_,
           float totCumulativeGroundDist_, const QString& totCumulativeGroundDistUnit_,
           float groundDistSinceReset_, const QString& groundDistSinceResetUnit_);

    float totCumulativeWaterDist = NMEA_NA_FLOAT;
    QString totCumulativeWaterDistUnit;
    float waterDistSinceReset = NMEA_NA_FLOAT;
    QString waterDistSinceResetUnit;
    float totCumulativeGroundDist = NMEA_NA_FLOAT;
    QString totCumulativeGroundDistUnit;
    float groundDistSinceReset = NMEA_NA_FLOAT;
    QString groundDistSinceResetUnit;
};
