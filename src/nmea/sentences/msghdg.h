// HDG: magnetic sensor heading with deviation and variation.
// $HCHDG,98.3,0.0,E,12.6,W*57
//        |    |   | |    variation direction: E, W or empty
//        |    |   | magnetic variation, degrees
//        |    |   deviation direction: E, W or empty
//        |    magnetic deviation, degrees
//        magnetic sensor heading, degrees
#pragma once

#include "nmeamessage.h"

class MsgHDG : public NmeaSentence<MsgHDG>
{
public:
    static constexpr unsigned long HDGhash = nmeaTypeHash("HDG");
    static const NmeaLayout Layout;

    MsgHDG() = default;
    MsgHDG(float magneticSensorHeading_, float magneticDeviation_, const QString& magneticDeviationEW_,
           float magneticVariation_, const QString& magneticVariationEW_);

    float magneticSensorHeading = NMEA_NA_FLOAT;
    float magneticDeviation = NMEA_NA_FLOAT;
    QString magneticDeviationEW;
    float magneticVariation = NMEA_NA_FLOAT;
    QString magneticVariationEW;
};
