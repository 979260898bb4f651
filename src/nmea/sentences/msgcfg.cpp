/*
 * Describes the proprietary CFG sentence for the shared codec in two accepted forms: the ten-field
 * configuration and the two-field acknowledgement. The last four rows use format None, which
 * leaves the unit's own command at six written fields.
 */
#include "msgcfg.h"

namespace {
// The command the unit sends carries the water-track part only; the bottom-track
// settings and the ping mode are read from the sensor's full form but never written.
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgCFG, systemID, Number, Int),
    NMEA_FIELD(MsgCFG, mode, Number, Int),
    NMEA_FIELD(MsgCFG, wTrackPowLev, Number, Int),
    NMEA_FIELD(MsgCFG, wTrackPulseLen, Number, Int),
    NMEA_FIELD(MsgCFG, wTrackRangeOffset, Number, ZeroPadded, 2),
    NMEA_FIELD(MsgCFG, formats, Text, Text),
    NMEA_FIELD(MsgCFG, bTrackPowLev, Number, None),
    NMEA_FIELD(MsgCFG, bTrackPulseLen, Number, None),
    NMEA_FIELD(MsgCFG, bTrackRangeOffset, Number, None),
    NMEA_FIELD(MsgCFG, pingMode, Number, None),
};
// Ten fields decode every row. Two fields decode only systemID and leave mode and the rest at
// their NA values, as in the acknowledgement sample.
const CountRule RULES[] = {{10, 10, false}, {2, 1, false}};
// The full-form sample shows the two-digit range offset 05 decoding to 5.
const NmeaSample SAMPLES[] = {
    {"full_form_range_offset_05", "$PTRVCFG,4,3,1,2,05,1110,1,2,3,0*42\r\n", 1, false,
     "systemID=4;mode=3;wTrackPowLev=1;wTrackPulseLen=2;wTrackRangeOffset=5;formats=1110;bTrackPowLev=1;"
     "bTrackPulseLen=2;bTrackRangeOffset=3;pingMode=0"},
    {"acknowledgement_system_id_only", "$PTRVCFG,4,1*47\r\n", 1, false,
     "systemID=4;mode=null;wTrackPowLev=null;formats=;pingMode=null"},
};
} // namespace

const NmeaLayout MsgCFG::Layout = {
    "MsgCFG",         "CFG",   AddressStyle::Proprietary, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),        false};

MsgCFG::MsgCFG(int systemID_, int mode_, int wTrackPowLev_, int wTrackPulseLen_, int wTrackRangeOffset_,
               const QString& formats_, int bTrackPowLev_, int bTrackPulseLen_, int bTrackRangeOffset_,
               int pingMode_)
    : systemID(systemID_), mode(mode_), wTrackPowLev(wTrackPowLev_), wTrackPulseLen(wTrackPulseLen_),
      wTrackRangeOffset(wTrackRangeOffset_), formats(formats_), bTrackPowLev(bTrackPowLev_),
      bTrackPulseLen(bTrackPulseLen_), bTrackRangeOffset(bTrackRangeOffset_), pingMode(pingMode_)
{}
