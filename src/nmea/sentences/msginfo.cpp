/*
 * Tables for the proprietary INFO sentence: a system identifier and a free text, a count rule for
 * two fields, and one sample.
 */
#include "msginfo.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgINFO, systemID, Number, Int),
    NMEA_FIELD(MsgINFO, information, Text, Text),
};
const CountRule RULES[] = {{2, 2, false}};
const NmeaSample SAMPLES[] = {
    {"type_not_implemented", "$PTRVINFO,2,Sending of Nmea sentence not implemented!*55\r\n", 1, true,
     "systemID=2;information=Sending of Nmea sentence not implemented!"},
};
} // namespace

const NmeaLayout MsgINFO::Layout = {
    "MsgINFO",        "INFO",  AddressStyle::Proprietary, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),        false};

// The address is proprietary, so unlike the constructors of the talker sentences, this one sets no
// talker ID.
MsgINFO::MsgINFO(int systemID_, const QString& information_) : systemID(systemID_), information(information_)
{}
