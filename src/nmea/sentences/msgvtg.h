// VTG: course and speed over ground.
// $GPVTG,54.7,T,34.4,M,5.5,N,10.2,K,A*15
//        |    | |    | |   | |    | mode indicator (9 fields only)
//        |    | |    | |   | |    K
//        |    | |    | |   | speed over ground, km/h
//        |    | |    | |   N
//        |    | |    | speed over ground, kn
//        |    | |    M
//        |    | course over ground, degrees magnetic
//        |    T
//        course over ground, degrees true
#pragma once

#include "nmeamessage.h"

class MsgVTG : public NmeaSentence<MsgVTG>
{
public:
    static constexpr unsigned long VTGhash = nmeaTypeHash("VTG");
    static const NmeaLayout Layout;

    MsgVTG() = default;
    MsgVTG(float trackDegresTrue_, const QString& trueDegrees_, float trackDegresMagnetic_,
           const QString& magneticDegrees_, float speedKnots_, const QString& knots_, float speedKilometers_,
           const QString& kilometers_, const QString& modeIndicator_);

    float trackDegresTrue = NMEA_NA_FLOAT;
    QString trueDegrees;
    float trackDegresMagnetic = NMEA_NA_FLOAT;
    QString magneticDegrees;
    float speedKnots = NMEA_NA_FLOAT;
    QString knots;
    float speedKilometers = NMEA_NA_FLOAT;
    QString kilometers;
    QString modeIndicator;
};
