/*
 * Tables for the HBT heartbeat, which is addressed by talker: period, status and counter, a count
 * rule for three fields, and two samples from different talkers.
 */
#include "msghbt.h"

#include "nmeaparser.h"

namespace {
// strValid is a Choice of A or V. Unlike the direction lists in HDG, this list has no empty
// alternative.
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgHBT, nHeartBeatPeriod, Number, Int),
    NMEA_FIELD(MsgHBT, strValid, Choice, Text, 0, "A|V"),
    NMEA_FIELD(MsgHBT, nHeartBeatCounter, Number, Int),
};
const CountRule RULES[] = {{3, 3, false}};
const NmeaSample SAMPLES[] = {
    {"normal_operation", "$VDHBT,5,A,3*27\r\n", 1, true, "nHeartBeatPeriod=5;strValid=A;nHeartBeatCounter=3"},
    {"sender_not_operating", "$INHBT,60,V,9*1C\r\n", 1, true,
     "nHeartBeatPeriod=60;strValid=V;nHeartBeatCounter=9"},
};
} // namespace

const NmeaLayout MsgHBT::Layout = {"MsgHBT", "HBT", AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS),
                                   RULES, std::size(RULES), SAMPLES, std::size(SAMPLES), false};

MsgHBT::MsgHBT(int nHeartBeatPeriod_, const QString& strValid_, int nHeartBeatCounter_)
    : nHeartBeatPeriod(nHeartBeatPeriod_), strValid(strValid_), nHeartBeatCounter(nHeartBeatCounter_)
{
    m_talker_id = NmeaParser::getSourceTalker();
}
