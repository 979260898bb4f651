/*
 * Describes the THS true-heading sentence to the shared NMEA layout machinery: a one-decimal
 * heading and a mode letter, addressed with a talker prefix.
 */
#include "msgths.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgTHS, headingDegrees, Number, Fixed, 1),
    NMEA_FIELD(MsgTHS, modeIndicator, Text, Text),
};
const CountRule RULES[] = {{2, 2, false}};
const NmeaSample SAMPLES[] = {
    {"autonomous_heading", "$HETHS,123.4,A*29\r\n", 1, true, "headingDegrees=123.4;modeIndicator=A"},
    {"not_valid_no_heading", "$HETHS,,V*14\r\n", 1, true, "headingDegrees=null;modeIndicator=V"},
};
} // namespace

const NmeaLayout MsgTHS::Layout = {
    "MsgTHS",         "THS",   AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),   false};

MsgTHS::MsgTHS(float headingDegrees_, const QString& modeIndicator_)
    : headingDegrees(headingDegrees_), modeIndicator(modeIndicator_)
{
    // The talker prefix comes from the parser when the object is built, not from the arguments.
    m_talker_id = NmeaParser::getSourceTalker();
}
