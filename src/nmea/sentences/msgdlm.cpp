/*
 * Describes the proprietary DLM sentence as data: eleven fields in wire order, a rule demanding
 * exactly that count, samples and the layout, with a constructor that only stores values. Nothing
 * is derived or range-checked here; the draft sign, for instance, is kept as whatever integer is
 * given or received.
 */
#include "msgdlm.h"

namespace {
// Speeds are written with two decimals, and angles, rates and GPS ground speed with one; the draft
// type is a plain integer.
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgDLM, rateOfTurn, Number, Fixed, 1),
    NMEA_FIELD(MsgDLM, headingTrue, Number, Fixed, 1),
    NMEA_FIELD(MsgDLM, transAftSpeedToWater, Number, Fixed, 2),
    NMEA_FIELD(MsgDLM, transAftSpeedToGround, Number, Fixed, 2),
    NMEA_FIELD(MsgDLM, resCurrentSpeed, Number, Fixed, 2),
    NMEA_FIELD(MsgDLM, currentDirection, Number, Fixed, 1),
    NMEA_FIELD(MsgDLM, nDraftType, Number, Int),
    NMEA_FIELD(MsgDLM, gpsSog, Number, Fixed, 1),
    NMEA_FIELD(MsgDLM, roll, Number, Fixed, 1),
    NMEA_FIELD(MsgDLM, pitch, Number, Fixed, 1),
    NMEA_FIELD(MsgDLM, gpsSogAngle, Number, Fixed, 1),
};
const CountRule RULES[] = {{11, 11, false}};
// The second sample decodes a sentence whose only filled field is the draft type. Every other
// value comes out null, yet the count rule is still met.
const NmeaSample SAMPLES[] = {
    {"underway_with_current", "$PTRVDLM,1.5,123.4,-0.12,-0.20,0.35,87.5,2,5.3,-1.2,0.8,44.9*4F\r\n", 1, true,
     "rateOfTurn=1.5;headingTrue=123.4;transAftSpeedToWater=-0.12;transAftSpeedToGround=-0.2;resCurrentSpeed="
     "0.35;"
     "currentDirection=87.5;nDraftType=2;gpsSog=5.3;roll=-1.2;pitch=0.8;gpsSogAngle=44.9"},
    {"draft_type_only", "$PTRVDLM,,,,,,,0,,,,*59\r\n", 1, true,
     "rateOfTurn=null;resCurrentSpeed=null;nDraftType=0;gpsSogAngle=null"},
};
} // namespace

const NmeaLayout MsgDLM::Layout = {
    "MsgDLM",         "DLM",   AddressStyle::Proprietary, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),        false};

MsgDLM::MsgDLM(float rateOfTurn_, float headingTrue_, float transAftSpeedToWater_,
               float transAftSpeedToGround_, float resCurrentSpeed_, float currentDirection_, int nDraftType_,
               float gpsSog_, float roll_, float pitch_, float gpsSogAngle_)
    : rateOfTurn(rateOfTurn_), headingTrue(headingTrue_), transAftSpeedToWater(transAftSpeedToWater_),
      transAftSpeedToGround(transAftSpeedToGround_), resCurrentSpeed(resCurrentSpeed_),
      currentDirection(currentDirection_), nDraftType(nDraftType_), gpsSog(gpsSog_), roll(roll_),
      pitch(pitch_), gpsSogAngle(gpsSogAngle_)
{}
