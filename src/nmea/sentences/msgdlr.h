// DLR: speed vectors through water and over ground with their directions, sent to the displays.
// $PTRVDLR,5.00,-0.10,5.00,358.9,5.10,-0.20,5.10,357.8,4.9,1,0*59
//          |    |     |    |     |    |     |    |     |   | water current from GPS (1/0)
//          |    |     |    |     |    |     |    |     |   ground speeds from GPS (1/0)
//          |    |     |    |     |    |     |    |     RV1 speed through water, kn
//          |    |     |    |     |    |     |    direction over ground, degrees
//          |    |     |    |     |    |     resultant speed over ground, kn
//          |    |     |    |     |    transverse speed over ground, kn
//          |    |     |    |     longitudinal speed over ground, kn
//          |    |     |    direction through water, degrees (0 ahead, 90 starboard)
//          |    |     resultant speed through water, kn
//          |    transverse speed through water, kn
//          longitudinal speed through water, kn
#pragma once

#include "nmeamessage.h"

class MsgDLR : public NmeaSentence<MsgDLR>
{
public:
    static constexpr unsigned long DLRhash = nmeaTypeHash("DLR");
    static const NmeaLayout Layout;

    MsgDLR() = default;
    // The directions follow from the components.
    MsgDLR(float longSpeedToWater_RV2, float transSpeedToWater_RV2, float resSpeedToWater_RV2,
           float longSpeedToGround_RV2, float transSpeedToGround_RV2, float resSpeedToGround_RV2,
           float speedToWater_RV1, bool bUsedGPS, bool bWC_fromGPS);

    float longSpeedToWater_RV2 = NMEA_NA_FLOAT;
    float transSpeedToWater_RV2 = NMEA_NA_FLOAT;
    float resSpeedToWater_RV2 = NMEA_NA_FLOAT;
    float speedToWater_RV2_Direction = NMEA_NA_FLOAT;
    float longSpeedToGround_RV2 = NMEA_NA_FLOAT;
    float transSpeedToGround_RV2 = NMEA_NA_FLOAT;
    float resSpeedToGround_RV2 = NMEA_NA_FLOAT;
    float speedToGround_RV2_Direction = NMEA_NA_FLOAT;
    float speedToWater_RV1 = NMEA_NA_FLOAT;
    bool bUsedGPS = false;
    bool bWC_fromGPS = false;
};
