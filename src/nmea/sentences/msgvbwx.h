// VBWX: the VBW content extended with the RV1 log's speed through water.
// $PTRVVBWX,5.00,-0.10,A,5.10,-0.20,A,-0.30,A,-0.40,A,4.9,A*7C
//           |    |     | |    |     | |     | |     | |   status of the RV1 speed
//           |    |     | |    |     | |     | |     | RV1 speed through water, kn (one decimal)
//           |    |     | |    |     | |     | |     status
//           |    |     | |    |     | |     | stern transverse ground speed, kn
//           |    |     | |    |     | |     status
//           |    |     | |    |     | stern transverse water speed, kn
//           |    |     | |    |     status: ground speeds
//           |    |     | |    transverse ground speed, kn
//           |    |     | longitudinal ground speed, kn
//           |    |     status: water speeds (A valid, V invalid)
//           |    transverse water speed, kn
//           longitudinal water speed, kn (VBW speeds in the configured decimals)
#pragma once

#include "nmeamessage.h"

class MsgVBWX : public NmeaSentence<MsgVBWX>
{
public:
    static constexpr unsigned long VBWXhash = nmeaTypeHash("VBWX");
    static const NmeaLayout Layout;

    MsgVBWX() = default;
    MsgVBWX(float longitudinalWaterSpeed, float transverseWaterSpeed, const QString& statusWaterSpeed,
            float longitudinalGroundSpeed, float transverseGroundSpeed, const QString& statusGroundSpeed,
            float sternTransWaterSpeed, const QString& statusSternTransWaterSpeed,
            float sternTransGroundSpeed, const QString& statusSternTransGroundSpeed, float speedToWaterRV1,
            const QString& statusSpeedToWaterRV1);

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
    float speedToWaterRV1 = NMEA_NA_FLOAT;
    QString statusSpeedToWaterRV1;
};
