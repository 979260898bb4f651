/*
 * Describes the proprietary SFS test or simulation command: a text command followed by
 * longitudinal and transverse speeds with one decimal, in exactly three fields.
 */
#include "msgsfs.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgSFS, simCommand, Text, Text),
    NMEA_FIELD(MsgSFS, speedLong, Number, Fixed, 1),
    NMEA_FIELD(MsgSFS, speedTrans, Number, Fixed, 1),
};
const CountRule RULES[] = {{3, 3, false}};
// The samples expect 5.0 to read back as 5 and 0.0 as 0.
const NmeaSample SAMPLES[] = {
    {"sensor_demo_start", "$PTRVSFS,Start,5.0,0.3*2C\r\n", 1, true,
     "simCommand=Start;speedLong=5;speedTrans=0.3"},
    {"sensor_demo_stop", "$PTRVSFS,Stop,0.0,0.0*52\r\n", 1, true, "simCommand=Stop;speedLong=0;speedTrans=0"},
};
} // namespace

const NmeaLayout MsgSFS::Layout = {"MsgSFS", "SFS", AddressStyle::Proprietary, nullptr, FIELDS,
                                   std::size(FIELDS), RULES, std::size(RULES), SAMPLES, std::size(SAMPLES),
                                   false};
