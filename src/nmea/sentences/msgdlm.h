// DLM: motion and water current, sent to the displays.
// $PTRVDLM,1.5,123.4,-0.12,-0.20,0.35,87.5,2,5.3,-1.2,0.8,44.9*4F
//          |   |     |     |     |    |    | |   |    |   GPS speed angle, degrees
//          |   |     |     |     |    |    | |   |    pitch, degrees
//          |   |     |     |     |    |    | |   roll, degrees
//          |   |     |     |     |    |    | GPS speed over ground, kn
//          |   |     |     |     |    |    draft sign (0 zero, 1 negative, 2 positive)
//          |   |     |     |     |    current direction, degrees
//          |   |     |     |     current speed, kn
//          |   |     |     stern transverse speed over ground, kn
//          |   |     stern transverse speed through water, kn
//          |   true heading, degrees
//          rate of turn, degrees per minute
#pragma once

#include "nmeamessage.h"

class MsgDLM : public NmeaSentence<MsgDLM>
{
public:
    static constexpr unsigned long DLMhash = nmeaTypeHash("DLM");
    static const NmeaLayout Layout;

    MsgDLM() = default;
    MsgDLM(float rateOfTurn, float headingTrue, float transAftSpeedToWater, float transAftSpeedToGround,
           float resCurrentSpeed, float currentDirection, int nDraftType, float gpsSog, float roll,
           float pitch, float gpsSogAngle);

    float rateOfTurn = NMEA_NA_FLOAT;
    float headingTrue = NMEA_NA_FLOAT;
    float transAftSpeedToWater = NMEA_NA_FLOAT;
    float transAftSpeedToGround = NMEA_NA_FLOAT;
    float resCurrentSpeed = NMEA_NA_FLOAT;
    float currentDirection = NMEA_NA_FLOAT;
    int nDraftType = NMEA_NA_INT;
    float gpsSog = NMEA_NA_FLOAT;
    float roll = NMEA_NA_FLOAT;
    float pitch = NMEA_NA_FLOAT;
    float gpsSogAngle = NMEA_NA_FLOAT;
};
