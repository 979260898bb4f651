// VBW: dual ground/water speed, longitudinal and transverse, with stern components.
// $VDVBW,5.00,-0.10,A,5.10,-0.20,A,-0.30,A,-0.40,A*54
//        |    |     | |    |     | |     | |     status
//        |    |     | |    |     | |     | stern transverse ground speed, kn
//        |    |     | |    |     | |     status
//        |    |     | |    |     | stern transverse water speed, kn
//        |    |     | |    |     status: ground speeds
//        |    |     | |    transverse ground speed, kn (port negative)
//        |    |     | longitudinal ground speed, kn (astern negative)
//        |    |     status: water speeds (A valid, V invalid)
//        |    transverse water speed, kn
//        longitudinal water speed, kn
#pragma once

#include "nmeamessage.h"

class MsgVBW : public NmeaSentence<MsgVBW>
{
public:
    static constexpr unsigned long VBWhash = nmeaTypeHash("VBW");
    static const NmeaLayout Layout;

    MsgVBW() = default;
    MsgVBW(float longWater, float transWater, const QString& statusWater, float longGround, float transGround,
           const QString& statusGround, float sternTransWater, const QString& statusSternWater,
           float sternTransGround, const QString& statusSternGround);

    float longitudinalWaterSpeed = NMEA_NA_FLOAT;
    float transverseWaterSpeed = NMEA_NA_FLOAT;
    QString statusWaterSpeed;
    float longitudinalGroundSpeed = NMEA_NA_FLOAT;
    float transverseGroundSpeed = NMEA_NA_FLOAT;
    QString statusGroundSpeed;
    float sternTransWaterSpeed = NMEA_NA_FLOAT;
    QString statusSternTransWaterSpeed;
    float sternTransGroundSpeed = NMEA_NA_FLOAT;
    QString statusSternTransGroundSpeed;
};
