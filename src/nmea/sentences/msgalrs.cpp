/*
 * Describes the proprietary ALRS sentence for the shared codec: a simulator type, then three text
 * lines, each followed by its numeric status. The table drives everything; no hook overrides
 * decoding or writing, and the constructor sets no talker identifier.
 */
#include "msgalrs.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgALRS, nSimulatorType, Number, Int),  NMEA_FIELD(MsgALRS, lineOne, Text, Text),
    NMEA_FIELD(MsgALRS, statusLineOne, Number, Int),   NMEA_FIELD(MsgALRS, lineTwo, Text, Text),
    NMEA_FIELD(MsgALRS, statusLineTwo, Number, Int),   NMEA_FIELD(MsgALRS, lineThree, Text, Text),
    NMEA_FIELD(MsgALRS, statusLineThree, Number, Int),
};
// Exactly seven fields are accepted and all are decoded; an empty line text is accepted and stays
// empty, as in the first sample.
const CountRule RULES[] = {{7, 7, false}};
const NmeaSample SAMPLES[] = {
    {"one_alert_line", "$PTRVALRS,0,STW HIGH,2,SENSOR OK,0,,0*6E\r\n", 1, true,
     "nSimulatorType=0;lineOne=STW HIGH;statusLineOne=2;lineTwo=SENSOR OK;statusLineTwo=0;lineThree=;"
     "statusLineThree=0"},
    {"three_lines_while_simulating", "$PTRVALRS,1,SIMULATION,1,STW 12.5 KN,0,SOG 12.3 KN,0*3E\r\n", 1, true,
     "nSimulatorType=1;lineOne=SIMULATION;statusLineOne=1;lineTwo=STW 12.5 KN;statusLineTwo=0;"
     "lineThree=SOG 12.3 KN;statusLineThree=0"},
};
} // namespace

const NmeaLayout MsgALRS::Layout = {"MsgALRS", "ALRS", AddressStyle::Proprietary, nullptr,
                                    FIELDS, std::size(FIELDS), RULES, std::size(RULES),
                                    SAMPLES, std::size(SAMPLES), false};

MsgALRS::MsgALRS(int nSimulatorType_, const QString& lineOne_, int statusLineOne_, const QString& lineTwo_,
                 int statusLineTwo_, const QString& lineThree_, int statusLineThree_)
    : nSimulatorType(nSimulatorType_), lineOne(lineOne_), statusLineOne(statusLineOne_), lineTwo(lineTwo_),
      statusLineTwo(statusLineTwo_), lineThree(lineThree_), statusLineThree(statusLineThree_)
{}
