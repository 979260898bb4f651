// SNF: the sensor's information pages, and the unit's request for one of them.
// $PTRVSNF,4,1-16,A9,214,100,100,0.5,1.02,1000*20          page 1 (9 fields)
//          | |    |  |   |   |   |   |    frequency
//          | |    |  |   |   |   |   speed scaling of the temperature
//          | |    |  |   |   |   temperature offset
//          | |    |  |   beam 1 and 2 scalings (not taken from the page)
//          | |    |  firmware revision in hundredths (214 is 2.14)
//          | |    hardware revision
//          | serial number
//          system identifier
// $PTRVSNF,0,1,12,-3,1,20,4,-1,980,2,0*43                  page 2 (11 fields): tilt calibration
//          format, rotation, offset/slope/curve of X, Y and Z
// $PTRVSNF,1,*6A                                           request for page 1 (page, empty field)
#pragma once

#include "nmeamessage.h"

class MsgSNF : public NmeaSentence<MsgSNF>
{
public:
    static constexpr unsigned long SNFhash = nmeaTypeHash("SNF");
    static const NmeaLayout Layout;

    MsgSNF() = default;
    // A request for information page `sentenceType` (1 or 2).
    explicit MsgSNF(int sentenceType);
    // Page-1 values; the beam scalings arrive in hundredths and are stored as factors.
    MsgSNF(int systemID, const QString& serialNumber, const QString& hardwareRev, float firmwereRev,
           float scalingForBeam1, float scalingForBeam2, float offsetTempSens, float scalingTempSpeed,
           const QString& frequency);

    int sentenceType = NMEA_NA_INT;
    int systemID = NMEA_NA_INT;
    QString serialNumber;
    QString hardwareRev;
    float firmwereRev = NMEA_NA_FLOAT;
    float scalingForBeam1 = NMEA_NA_FLOAT;
    float scalingForBeam2 = NMEA_NA_FLOAT;
    float offsetTempSens = NMEA_NA_FLOAT;
    float scalingTempSpeed = NMEA_NA_FLOAT;
    QString frequency;
    int formatType = NMEA_NA_INT;
    int tiltRotation = NMEA_NA_INT;
    int offsetX = NMEA_NA_INT;
    int slopeX = NMEA_NA_INT;
    int curveX = NMEA_NA_INT;
    int offsetY = NMEA_NA_INT;
    int slopeY = NMEA_NA_INT;
    int curveY = NMEA_NA_INT;
    int offsetZ = NMEA_NA_INT;
    int slopeZ = NMEA_NA_INT;
    int curveZ = NMEA_NA_INT;

protected:
    bool afterDecode(NmeaFields fields) override;
};
