// DAT: the sensor's data sentence, water and bottom track of both beams.
// $PTRVDAT,4,+5.2,9,+5.1,9,+12.5,10,-20,980,+5.3,9,+5.2,9,23.4,23.6*65
//          | |    | |    | |     |  |   |   |    | |    | |    depth aft beam, m
//          | |    | |    | |     |  |   |   |    | |    | depth forward beam, m
//          | |    | |    | |     |  |   |   |    | |    aft signal quality, bottom
//          | |    | |    | |     |  |   |   |    | aft speed over ground
//          | |    | |    | |     |  |   |   |    forward signal quality, bottom
//          | |    | |    | |     |  |   |   forward speed over ground
//          | |    | |    | |     tilt X, Y, Z
//          | |    | |    | water temperature
//          | |    | |    aft signal quality, water
//          | |    | aft speed through water
//          | |    forward signal quality, water
//          | forward speed through water
//          system identifier: 2, 3, 4 full form (15 fields); 5 water and tilt (9); 1 water only (6+)
#pragma once

#include "nmeamessage.h"

class MsgDAT : public NmeaSentence<MsgDAT>
{
public:
    static constexpr unsigned long DAThash = nmeaTypeHash("DAT");
    static const NmeaLayout Layout;

    MsgDAT() = default;
    MsgDAT(int systemID, float fwdSpeedWater, int fwdSigQualityWater, float aftSpeedWater, int aftSigQualityWater,
           float fTemperature, int tiltX, int tiltY, int tiltZ, float fwdSpeedGround, int fwdSigQualityGround,
           float aftSpeedGround, int aftSigQualityGround, float depthFwd, float depthAft);

    int systemID = NMEA_NA_INT;
    float fwdSpeedWater = NMEA_NA_FLOAT;
    int fwdSigQualityWater = NMEA_NA_INT;
    float aftSpeedWater = NMEA_NA_FLOAT;
    int aftSigQualityWater = NMEA_NA_INT;
    float fTemperature = NMEA_NA_FLOAT;
    int tiltX = NMEA_NA_INT;
    int tiltY = NMEA_NA_INT;
    int tiltZ = NMEA_NA_INT;
    float fwdSpeedGround = NMEA_NA_FLOAT;
    int fwdSigQualityGround = NMEA_NA_INT;
    float aftSpeedGround = NMEA_NA_FLOAT;
    int aftSigQualityGround = NMEA_NA_INT;
    float depthFwd = NMEA_NA_FLOAT;
    float depthAft = NMEA_NA_FLOAT;

protected:
    bool decodeFields(NmeaFields fields) override;
    int encodedFieldCount() const override;

private:
    void setWaterOnlyDefaults();
};
