// HDT: true heading, from a gyro compass.
// $HEHDT,123.4,T*2B
//        |     T (true)
//        heading, degrees true
#pragma once

#include "nmeamessage.h"

class MsgHDT : public NmeaSentence<MsgHDT>
{
public:
    static constexpr unsigned long HDThash = nmeaTypeHash("HDT");
    static const NmeaLayout Layout;

    MsgHDT() = default;
    MsgHDT(float headingDegrees_, const QString& statusTrue_);

    float headingDegrees = NMEA_NA_FLOAT;
    QString statusTrue;
};
