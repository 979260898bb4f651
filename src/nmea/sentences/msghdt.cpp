/*
 * Tables for the HDT true-heading sentence, which is addressed by talker: a heading with one
 * decimal and its letter, and a count rule for two fields.
 */
#include "msghdt.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgHDT, headingDegrees, Number, Fixed, 1),
    NMEA_FIELD(MsgHDT, statusTrue, Text, Text),
};
const CountRule RULES[] = {{2, 2, false}};
// statusTrue is plain Text, not a Choice, so any letter is taken. An empty heading decodes to
// null.
const NmeaSample SAMPLES[] = {
    {"gyro_heading", "$HEHDT,123.4,T*2B\r\n", 1, true, "headingDegrees=123.4;statusTrue=T"},
    {"no_heading", "$HEHDT,,T*01\r\n", 1, true, "headingDegrees=null;statusTrue=T"},
};
} // namespace

const NmeaLayout MsgHDT::Layout = {
    "MsgHDT",         "HDT",   AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),   false};

MsgHDT::MsgHDT(float headingDegrees_, const QString& statusTrue_)
    : headingDegrees(headingDegrees_), statusTrue(statusTrue_)
{
    m_talker_id = NmeaParser::getSourceTalker();
}
