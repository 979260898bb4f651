/*
 * Describes the eight-field VHW sentence: heading true and magnetic, plus speed in knots and in
 * km/h, each value followed by its unit letter. Headings always use one decimal, while speeds
 * follow the decimal count read from the parser at construction. There are no custom decode or
 * encode hooks.
 */
#include "msgvhw.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgVHW, degressTrue, Number, Fixed, 1),     NMEA_FIELD(MsgVHW, typeDegressOne, Text, Text),
    NMEA_FIELD(MsgVHW, degressMagnetic, Number, Fixed, 1), NMEA_FIELD(MsgVHW, typeDegressTwo, Text, Text),
    NMEA_FIELD(MsgVHW, speedKnots, Number, FixedN),        NMEA_FIELD(MsgVHW, unitSpeedOne, Text, Text),
    NMEA_FIELD(MsgVHW, speedKilometers, Number, FixedN),   NMEA_FIELD(MsgVHW, unitSpeedTwo, Text, Text),
};
const CountRule RULES[] = {{8, 8, false}};
// In the second sample both headings are empty and decode to null, yet the T and M letters still
// decode.
const NmeaSample SAMPLES[] = {
    {"heading_and_speed_two_decimals", "$VDVHW,45.0,T,43.0,M,5.00,N,9.26,K*49\r\n", 2, true,
     "degressTrue=45;typeDegressOne=T;degressMagnetic=43;typeDegressTwo=M;speedKnots=5;unitSpeedOne=N;"
     "speedKilometers=9.26;unitSpeedTwo=K"},
    {"no_heading_one_decimal", "$VDVHW,,T,,M,5.0,N,9.3,K*48\r\n", 1, true,
     "degressTrue=null;typeDegressOne=T;degressMagnetic=null;speedKnots=5;speedKilometers=9.3"},
};
} // namespace

const NmeaLayout MsgVHW::Layout = {
    "MsgVHW",         "VHW",   AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),   false};

// Knot and km/h speeds are stored as passed, and nothing here derives one from the other. The
// sample's 5.00 kn and 9.26 km/h agree only because both values were supplied that way.
MsgVHW::MsgVHW(float degressTrue_, const QString& typeDegressOne_, float degressMagnetic_,
               const QString& typeDegressTwo_, float speedKnots_, const QString& unitSpeedOne_,
               float speedKilometers_, const QString& unitSpeedTwo_)
    : degressTrue(degressTrue_), typeDegressOne(typeDegressOne_), degressMagnetic(degressMagnetic_),
      typeDegressTwo(typeDegressTwo_), speedKnots(speedKnots_), unitSpeedOne(unitSpeedOne_),
      speedKilometers(speedKilometers_), unitSpeedTwo(unitSpeedTwo_)
{
    m_talker_id = NmeaParser::getSourceTalker();
    m_number_of_decimals = NmeaParser::getNumberOfDecimals();
}
