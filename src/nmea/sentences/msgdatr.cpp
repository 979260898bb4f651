/*
 * Describes the proprietary DATR sentence for the generic sentence machinery: a field table in
 * wire order, a single field-count rule, worked samples and the layout that binds them. The
 * constructor only stores its arguments. Decoding and encoding are left to the base class and
 * driven by the layout alone.
 */
#include "msgdatr.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgDATR, latitude, Number, Fixed, 2),
    NMEA_FIELD(MsgDATR, northOrSouth, Text, Text),
    NMEA_FIELD(MsgDATR, longitude, Number, Fixed, 2),
    NMEA_FIELD(MsgDATR, eastOrWest, Text, Text),
    NMEA_FIELD(MsgDATR, utcOfData, Text, Text),
    NMEA_FIELD(MsgDATR, sog, Number, Fixed, 1),
    NMEA_FIELD(MsgDATR, cog, Number, Fixed, 1),
    NMEA_FIELD(MsgDATR, depthMode, Number, Fixed, 1),
    NMEA_FIELD(MsgDATR, nCurrentSeaCalibLeg, Number, Int),
    NMEA_FIELD(MsgDATR, nCurrentSeaCalibDistance, Number, Int),
    NMEA_FIELD(MsgDATR, sensorType, Number, Int),
};
// Minimum and maximum are both eleven, so a sentence with any other field count fits no rule;
// absent values still have to be sent as empty fields, as the no_gps sample does.
const CountRule RULES[] = {{11, 11, false}};
const NmeaSample SAMPLES[] = {
    {"position_and_calibration_leg", "$PTRVDATR,5321.45,N,612.30,E,123519.00,5.2,45.0,2.0,3,1200,0*2F\r\n", 1,
     true,
     "latitude=5321.45;northOrSouth=N;longitude=612.3;eastOrWest=E;utcOfData=123519.00;sog=5.2;cog=45;"
     "depthMode=2;nCurrentSeaCalibLeg=3;nCurrentSeaCalibDistance=1200;sensorType=0"},
    {"no_gps", "$PTRVDATR,,,,,,,,2.0,0,0,0*33\r\n", 1, true,
     "latitude=null;northOrSouth=;longitude=null;utcOfData=;sog=null;cog=null;depthMode=2;"
     "nCurrentSeaCalibLeg=0"},
};
} // namespace

// Proprietary addressing carries no talker, so the talker slot stays null; the wire form is $PTRV
// followed by DATR, as in the samples.
const NmeaLayout MsgDATR::Layout = {
    "MsgDATR",        "DATR",  AddressStyle::Proprietary, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),        false};

MsgDATR::MsgDATR(float latitude_, const QString& northOrSouth_, float longitude_, const QString& eastOrWest_,
                 const QString& utcOfData_, float sog_, float cog_, float depthMode_,
                 unsigned int nCurrentSeaCalibLeg_, unsigned int nCurrentSeaCalibDistance_, int sensorType_)
    : latitude(latitude_), northOrSouth(northOrSouth_), longitude(longitude_), eastOrWest(eastOrWest_),
      utcOfData(utcOfData_), sog(sog_), cog(cog_), depthMode(depthMode_),
      nCurrentSeaCalibLeg(nCurrentSeaCalibLeg_), nCurrentSeaCalibDistance(nCurrentSeaCalibDistance_),
      sensorType(sensorType_)
{}
