/*
 * Describes the proprietary DTL sentence through tables: seven speed fields, each a float with one
 * decimal, a count rule for seven fields, and sample lines with the values they should decode to.
 * The layout ties these tables to the name DTL under the $PTRV prefix. The constructor only copies
 * the seven values.
 */
#include "msgdtl.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgDTL, sogGPS, Number, Fixed, 1),
    NMEA_FIELD(MsgDTL, stwRes_MovAvg, Number, Fixed, 1),
    NMEA_FIELD(MsgDTL, sogRes_MovAvg, Number, Fixed, 1),
    NMEA_FIELD(MsgDTL, stwRes_MovAvgSlewLim, Number, Fixed, 1),
    NMEA_FIELD(MsgDTL, sogRes_MovAvgSlewLim, Number, Fixed, 1),
    NMEA_FIELD(MsgDTL, stwRes_ExpFilt, Number, Fixed, 1),
    NMEA_FIELD(MsgDTL, sogRes_ExpFilt, Number, Fixed, 1),
};
const CountRule RULES[] = {{7, 7, false}};
// The second sample has 0.0 in the four filters that are not in use. These decode to 0, not to
// null, and its expectation lists only some of the fields.
const NmeaSample SAMPLES[] = {
    {"all_filters", "$PTRVDTL,5.3,5.2,5.4,5.2,5.4,5.1,5.3*5A\r\n", 1, true,
     "sogGPS=5.3;stwRes_MovAvg=5.2;sogRes_MovAvg=5.4;stwRes_MovAvgSlewLim=5.2;sogRes_MovAvgSlewLim=5.4;"
     "stwRes_ExpFilt=5.1;sogRes_ExpFilt=5.3"},
    {"moving_average_in_use", "$PTRVDTL,5.3,5.2,5.4,0.0,0.0,0.0,0.0*5E\r\n", 1, true,
     "sogGPS=5.3;stwRes_MovAvg=5.2;sogRes_MovAvg=5.4;stwRes_MovAvgSlewLim=0;sogRes_ExpFilt=0"},
};
} // namespace

const NmeaLayout MsgDTL::Layout = {
    "MsgDTL",         "DTL",   AddressStyle::Proprietary, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),        false};

MsgDTL::MsgDTL(float sogGPS_, float stwRes_MovAvg_, float sogRes_MovAvg_, float stwRes_MovAvgSlewLim_,
               float sogRes_MovAvgSlewLim_, float stwRes_ExpFilt_, float sogRes_ExpFilt_)
    : sogGPS(sogGPS_), stwRes_MovAvg(stwRes_MovAvg_), sogRes_MovAvg(sogRes_MovAvg_),
      stwRes_MovAvgSlewLim(stwRes_MovAvgSlewLim_), sogRes_MovAvgSlewLim(sogRes_MovAvgSlewLim_),
      stwRes_ExpFilt(stwRes_ExpFilt_), sogRes_ExpFilt(sogRes_ExpFilt_)
{}
