/*
 * Describes the VTG course and speed over ground sentence, with one-decimal values and unit
 * letters between them. It accepts a nine-field form with a mode indicator and an eight-field form
 * without one. In the eight-field form the mode is left empty.
 */
#include "msgvtg.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgVTG, trackDegresTrue, Number, Fixed, 1),
    NMEA_FIELD(MsgVTG, trueDegrees, Text, Text),
    NMEA_FIELD(MsgVTG, trackDegresMagnetic, Number, Fixed, 1),
    NMEA_FIELD(MsgVTG, magneticDegrees, Text, Text),
    NMEA_FIELD(MsgVTG, speedKnots, Number, Fixed, 1),
    NMEA_FIELD(MsgVTG, knots, Text, Text),
    NMEA_FIELD(MsgVTG, speedKilometers, Number, Fixed, 1),
    NMEA_FIELD(MsgVTG, kilometers, Text, Text),
    NMEA_FIELD(MsgVTG, modeIndicator, Text, Text),
};
// There are two accepted counts: nine fields with the mode letter, or eight without it.
const CountRule RULES[] = {{9, 9, false}, {8, 8, true}};
// Zero-padded values such as "054.7" and "005.5" decode to 54.7 and 5.5.
const NmeaSample SAMPLES[] = {
    {"course_speed_and_mode", "$GPVTG,54.7,T,34.4,M,5.5,N,10.2,K,A*15\r\n", 1, true,
     "trackDegresTrue=54.7;trueDegrees=T;trackDegresMagnetic=34.4;magneticDegrees=M;speedKnots=5.5;knots=N;"
     "speedKilometers=10.2;kilometers=K;modeIndicator=A"},
    {"eight_fields_no_mode", "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n", 1, false,
     "trackDegresTrue=54.7;speedKnots=5.5;speedKilometers=10.2;kilometers=K;modeIndicator="},
};
} // namespace

const NmeaLayout MsgVTG::Layout = {
    "MsgVTG",         "VTG",   AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),   false};

MsgVTG::MsgVTG(float trackDegresTrue_, const QString& trueDegrees_, float trackDegresMagnetic_,
               const QString& magneticDegrees_, float speedKnots_, const QString& knots_,
               float speedKilometers_, const QString& kilometers_, const QString& modeIndicator_)
    : trackDegresTrue(trackDegresTrue_), trueDegrees(trueDegrees_), trackDegresMagnetic(trackDegresMagnetic_),
      magneticDegrees(magneticDegrees_), speedKnots(speedKnots_), knots(knots_),
      speedKilometers(speedKilometers_), kilometers(kilometers_), modeIndicator(modeIndicator_)
{
    // Only the talker is taken from the parser. Every number is fixed at a single decimal, so no
    // configured decimal count is needed.
    m_talker_id = NmeaParser::getSourceTalker();
}
