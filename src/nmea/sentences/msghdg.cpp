/*
 * Describes the HDG sentence, which is addressed by talker: heading, deviation and variation with
 * their direction letters, a count rule for five fields, and samples. The value constructor stamps
 * the source talker.
 */
#include "msghdg.h"

#include "nmeaparser.h"

namespace {
// A direction letter decides the sign of the correction, so anything else is refused.
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgHDG, magneticSensorHeading, Number, Fixed, 1),
    NMEA_FIELD(MsgHDG, magneticDeviation, Number, Fixed, 1),
    NMEA_FIELD(MsgHDG, magneticDeviationEW, Choice, Text, 0, "E|W|"),
    NMEA_FIELD(MsgHDG, magneticVariation, Number, Fixed, 1),
    NMEA_FIELD(MsgHDG, magneticVariationEW, Choice, Text, 0, "E|W|"),
};
const CountRule RULES[] = {{5, 5, false}};
// Both choice lists end in an empty alternative, so an empty direction is accepted. In the second
// sample the missing deviation decodes to null and its direction to empty text.
const NmeaSample SAMPLES[] = {
    {"deviation_and_variation", "$HCHDG,98.3,0.0,E,12.6,W*57\r\n", 1, true,
     "magneticSensorHeading=98.3;magneticDeviation=0;magneticDeviationEW=E;magneticVariation=12.6;"
     "magneticVariationEW=W"},
    {"no_deviation", "$HCHDG,101.1,,,7.1,W*3C\r\n", 1, true,
     "magneticSensorHeading=101.1;magneticDeviation=null;magneticDeviationEW=;magneticVariation=7.1"},
};
} // namespace

const NmeaLayout MsgHDG::Layout = {
    "MsgHDG",         "HDG",   AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),   false};

MsgHDG::MsgHDG(float magneticSensorHeading_, float magneticDeviation_, const QString& magneticDeviationEW_,
               float magneticVariation_, const QString& magneticVariationEW_)
    : magneticSensorHeading(magneticSensorHeading_), magneticDeviation(magneticDeviation_),
      magneticDeviationEW(magneticDeviationEW_), magneticVariation(magneticVariation_),
      magneticVariationEW(magneticVariationEW_)
{
    // Set only here, from NmeaParser::getSourceTalker, so messages built in code carry the talker
    // the parser reports.
    m_talker_id = NmeaParser::getSourceTalker();
}
