/*
 * Describes the ROT talker sentence: a signed rate of turn with one decimal and a status letter,
 * in exactly two fields.
 */
#include "msgrot.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgROT, rateOfTurn, Number, Fixed, 1),
    NMEA_FIELD(MsgROT, status, Text, Text),
};
const CountRule RULES[] = {{2, 2, false}};
// The second sample expects 35.0 to read back as 35.
const NmeaSample SAMPLES[] = {
    {"turning_to_port", "$TIROT,-12.5,A*20\r\n", 1, true, "rateOfTurn=-12.5;status=A"},
    {"invalid_status", "$TIROT,35.0,V*1A\r\n", 1, true, "rateOfTurn=35;status=V"},
};
} // namespace

const NmeaLayout MsgROT::Layout = {
    "MsgROT",         "ROT",   AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),   false};

MsgROT::MsgROT(float rateOfTurn_, const QString& status_) : rateOfTurn(rateOfTurn_), status(status_)
{
    // Only the value constructor sets the talker, taking it from the parser.
    m_talker_id = NmeaParser::getSourceTalker();
}
