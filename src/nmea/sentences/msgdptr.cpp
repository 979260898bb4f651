/*
 * Describes the proprietary DPTR sentence as data: two depth-and-offset pairs, suffixed II and SD,
 * plus a time text, all in wire order, with one rule requiring exactly five fields. The
 * constructor only stores values; nothing is derived.
 */
#include "msgdptr.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgDPTR, depthII, Number, Fixed, 1), NMEA_FIELD(MsgDPTR, offsetII, Number, Fixed, 1),
    NMEA_FIELD(MsgDPTR, depthSD, Number, Fixed, 1), NMEA_FIELD(MsgDPTR, offsetSD, Number, Fixed, 1),
    NMEA_FIELD(MsgDPTR, utcOfData, Text, Text),
};
const CountRule RULES[] = {{5, 5, false}};
// The second sample keeps the count at five by sending empty fields, which decode as null numbers
// and an empty time.
const NmeaSample SAMPLES[] = {
    {"with_external_sounder", "$PTRVDPTR,23.4,1.5,21.8,0.5,123519.00*12\r\n", 1, true,
     "depthII=23.4;offsetII=1.5;depthSD=21.8;offsetSD=0.5;utcOfData=123519.00"},
    {"no_external_sounder_no_time", "$PTRVDPTR,23.4,1.5,,,*0F\r\n", 1, true,
     "depthII=23.4;offsetII=1.5;depthSD=null;offsetSD=null;utcOfData="},
};
} // namespace

const NmeaLayout MsgDPTR::Layout = {
    "MsgDPTR",        "DPTR",  AddressStyle::Proprietary, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),        false};

MsgDPTR::MsgDPTR(float depthII_, float offsetII_, float depthSD_, float offsetSD_, const QString& utcOfData_)
    : depthII(depthII_), offsetII(offsetII_), depthSD(depthSD_), offsetSD(offsetSD_), utcOfData(utcOfData_)
{}
