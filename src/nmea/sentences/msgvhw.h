// VHW: heading and speed through water, as the log writes it.
// $VDVHW,45.0,T,43.0,M,5.00,N,9.26,K*49
//        |    | |    | |    | |    unit: K
//        |    | |    | |    | speed through water, km/h
//        |    | |    | |    unit: N
//        |    | |    | speed through water, kn
//        |    | |    M (magnetic)
//        |    | heading, degrees magnetic
//        |    T (true)
//        heading, degrees true
#pragma once

#include "nmeamessage.h"

class MsgVHW : public NmeaSentence<MsgVHW>
{
public:
    static constexpr unsigned long VHWhash = nmeaTypeHash("VHW");
    static const NmeaLayout Layout;

    MsgVHW() = default;
    MsgVHW(float degressTrue_, const QString& typeDegressOne_, float degressMagnetic_,
           const QString& typeDegressTwo_, float speedKnots_, const QString& unitSpeedOne_,
           float speedKilometers_, const QString& unitSpeedTwo_);

    float degressTrue = NMEA_NA_FLOAT;
    QString typeDegressOne;
    float degressMagnetic = NMEA_NA_FLOAT;
    QString typeDegressTwo;
    float speedKnots = NMEA_NA_FLOAT;
    QString unitSpeedOne;
    float speedKilometers = NMEA_NA_FLOAT;
    QString unitSpeedTwo;
};
