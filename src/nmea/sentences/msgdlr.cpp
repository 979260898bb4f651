/*
 * Describes the proprietary DLR sentence: speed vectors through water and over ground, each as
 * longitudinal, transverse and resultant parts plus a direction. The constructor takes the parts
 * and computes each direction from its longitudinal and transverse pair with the local helper. The
 * resultant speeds are stored as given, not computed. This class overrides no decode hook, so a
 * received sentence keeps the directions it carries.
 */
#include "msgdlr.h"

#include "nmeaparser.h"

#include <cmath>

namespace {
// The two trailing flags are written as 1 or 0.
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgDLR, longSpeedToWater_RV2, Number, Fixed, 2),
    NMEA_FIELD(MsgDLR, transSpeedToWater_RV2, Number, Fixed, 2),
    NMEA_FIELD(MsgDLR, resSpeedToWater_RV2, Number, Fixed, 2),
    NMEA_FIELD(MsgDLR, speedToWater_RV2_Direction, Number, Fixed, 1),
    NMEA_FIELD(MsgDLR, longSpeedToGround_RV2, Number, Fixed, 2),
    NMEA_FIELD(MsgDLR, transSpeedToGround_RV2, Number, Fixed, 2),
    NMEA_FIELD(MsgDLR, resSpeedToGround_RV2, Number, Fixed, 2),
    NMEA_FIELD(MsgDLR, speedToGround_RV2_Direction, Number, Fixed, 1),
    NMEA_FIELD(MsgDLR, speedToWater_RV1, Number, Fixed, 1),
    NMEA_FIELD(MsgDLR, bUsedGPS, Bool01, Bool01),
    NMEA_FIELD(MsgDLR, bWC_fromGPS, Bool01, Bool01),
};
const CountRule RULES[] = {{11, 11, false}};
const NmeaSample SAMPLES[] = {
    {"sensor_vectors", "$PTRVDLR,5.00,-0.10,5.00,358.9,5.10,-0.20,5.10,357.8,4.9,1,0*59\r\n", 1, true,
     "longSpeedToWater_RV2=5;transSpeedToWater_RV2=-0.1;resSpeedToWater_RV2=5;speedToWater_RV2_Direction=358."
     "9;"
     "longSpeedToGround_RV2=5.1;transSpeedToGround_RV2=-0.2;resSpeedToGround_RV2=5.1;"
     "speedToGround_RV2_Direction=357.8;speedToWater_RV1=4.9;bUsedGPS=true;bWC_fromGPS=false"},
    {"longitudinal_water_only", "$PTRVDLR,5.00,,,,,,,,,0,0*6D\r\n", 1, true,
     "longSpeedToWater_RV2=5;transSpeedToWater_RV2=null;speedToWater_RV2_Direction=null;speedToWater_RV1="
     "null;"
     "bUsedGPS=false;bWC_fromGPS=false"},
};

// Degrees clockwise from ahead, 0 to 360, or not available without both components.
float direction(float longitudinal, float transverse)
{
    if (!NmeaParser::isNumberValidFloat(longitudinal) || !NmeaParser::isNumberValidFloat(transverse))
        return NMEA_NA_FLOAT;
    // atan2 takes the transverse part first, so straight ahead is 0 and starboard is positive.
    // Example: 5.00 ahead with -0.10 transverse gives about -1.15 degrees.
    float degrees = std::atan2(transverse, longitudinal) * 180.0f / 3.1415927f;
    // Negative angles are wrapped: -1.15 + 360 = 358.85, written as 358.9 with one decimal; 5.10
    // and -0.20 likewise give 357.8.
    if (degrees < 0.0f)
        degrees += 360.0f;
    return degrees;
}
} // namespace

const NmeaLayout MsgDLR::Layout = {
    "MsgDLR",         "DLR",   AddressStyle::Proprietary, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),        false};

// Each direction is initialised from the constructor parameters rather than from members, so it
// does not depend on member initialisation order.
MsgDLR::MsgDLR(float longSpeedToWater_RV2_, float transSpeedToWater_RV2_, float resSpeedToWater_RV2_,
               float longSpeedToGround_RV2_, float transSpeedToGround_RV2_, float resSpeedToGround_RV2_,
               float speedToWater_RV1_, bool bUsedGPS_, bool bWC_fromGPS_)
    : longSpeedToWater_RV2(longSpeedToWater_RV2_), transSpeedToWater_RV2(transSpeedToWater_RV2_),
      resSpeedToWater_RV2(resSpeedToWater_RV2_),
      speedToWater_RV2_Direction(direction(longSpeedToWater_RV2_, transSpeedToWater_RV2_)),
      longSpeedToGround_RV2(longSpeedToGround_RV2_), transSpeedToGround_RV2(transSpeedToGround_RV2_),
      resSpeedToGround_RV2(resSpeedToGround_RV2_),
      speedToGround_RV2_Direction(direction(longSpeedToGround_RV2_, transSpeedToGround_RV2_)),
      speedToWater_RV1(speedToWater_RV1_), bUsedGPS(bUsedGPS_), bWC_fromGPS(bWC_fromGPS_)
{}
