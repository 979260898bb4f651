/*
 * Describes the proprietary DLI sentence as data for the generic sentence machinery: an
 * eleven-entry field table in wire order, one count rule, samples and the layout. The constructor
 * only stores its arguments. No hook here validates or derives anything, so decoding and encoding
 * follow the table alone.
 */
#include "msgdli.h"

namespace {
// The number after Fixed matches the decimals in the samples: two for total distance, three for
// trip, one for depths and temperature. Hours and minutes travel as text.
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgDLI, total, Number, Fixed, 2),
    NMEA_FIELD(MsgDLI, trip, Number, Fixed, 3),
    NMEA_FIELD(MsgDLI, nDepthType, Number, Int),
    NMEA_FIELD(MsgDLI, frAxisDepthFwd_RV2, Number, Fixed, 1),
    NMEA_FIELD(MsgDLI, frAxisDepthAft_RV2, Number, Fixed, 1),
    NMEA_FIELD(MsgDLI, scAxisDepthFwd_RV2, Number, Fixed, 1),
    NMEA_FIELD(MsgDLI, scAxisDepthAft_RV2, Number, Fixed, 1),
    NMEA_FIELD(MsgDLI, depthAverage, Number, Fixed, 1),
    NMEA_FIELD(MsgDLI, temperature, Number, Fixed, 1),
    NMEA_FIELD(MsgDLI, hours, Text, Text),
    NMEA_FIELD(MsgDLI, minuts, Text, Text),
};
const CountRule RULES[] = {{11, 11, false}};
// The second sample shows empty numeric fields decoding as null and empty text fields as empty
// strings, while the eleven-field count is still met.
const NmeaSample SAMPLES[] = {
    {"fore_and_aft_depths", "$PTRVDLI,1234.56,12.345,4,23.4,23.6,,,23.5,12.5,12,30*6F\r\n", 1, true,
     "total=1234.56;trip=12.345;nDepthType=4;frAxisDepthFwd_RV2=23.4;frAxisDepthAft_RV2=23.6;"
     "scAxisDepthFwd_RV2=null;scAxisDepthAft_RV2=null;depthAverage=23.5;temperature=12.5;hours=12;minuts=30"},
    {"distances_only", "$PTRVDLI,0.00,0.000,1,,,,,,,,*6C\r\n", 1, true,
     "total=0;trip=0;nDepthType=1;frAxisDepthFwd_RV2=null;temperature=null;hours=;minuts="},
};
} // namespace

const NmeaLayout MsgDLI::Layout = {
    "MsgDLI",         "DLI",   AddressStyle::Proprietary, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),        false};

MsgDLI::MsgDLI(float total_, float trip_, unsigned char nDepthType_, float frAxisDepthFwd_RV2_,
               float frAxisDepthAft_RV2_, float scAxisDepthFwd_RV2_, float scAxisDepthAft_RV2_,
               float depthAverage_, float temperature_, const QString& hours_, const QString& minuts_)
    : total(total_), trip(trip_), nDepthType(nDepthType_), frAxisDepthFwd_RV2(frAxisDepthFwd_RV2_),
      frAxisDepthAft_RV2(frAxisDepthAft_RV2_), scAxisDepthFwd_RV2(scAxisDepthFwd_RV2_),
      scAxisDepthAft_RV2(scAxisDepthAft_RV2_), depthAverage(depthAverage_), temperature(temperature_),
      hours(hours_), minuts(minuts_)
{}
