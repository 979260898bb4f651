/*
 * Describes how a ZTG sentence maps onto MsgZTG: three text fields, one count rule and two
 * samples, gathered into the static Layout that NmeaSentence reads. The constructor also stamps
 * the source talker from NmeaParser.
 */
#include "msgztg.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgZTG, time, Text, Text),
    NMEA_FIELD(MsgZTG, timeToGo, Text, Text),
    NMEA_FIELD(MsgZTG, destinationWaypointID, Text, Text),
};
const CountRule RULES[] = {{3, 3, false}};
// The empty sample shows that all three members read back as empty strings, not as absent values.
const NmeaSample SAMPLES[] = {
    {"time_to_waypoint", "$GPZTG,145832.12,042359.17,WPT*24\r\n", 1, true,
     "time=145832.12;timeToGo=042359.17;destinationWaypointID=WPT"},
    {"all_fields_empty", "$GPZTG,,,*72\r\n", 1, true, "time=;timeToGo=;destinationWaypointID="},
};
} // namespace

const NmeaLayout MsgZTG::Layout = {
    "MsgZTG",         "ZTG",   AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),   false};

MsgZTG::MsgZTG(const QString& time_, const QString& timeToGo_, const QString& destinationWaypointID_)
    : time(time_), timeToGo(timeToGo_), destinationWaypointID(destinationWaypointID_)
{
    m_talker_id = NmeaParser::getSourceTalker();
}
