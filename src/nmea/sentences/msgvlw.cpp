/*
 * Describes the eight-field VLW log sentence: total and since-reset distances through water and
 * over ground, each followed by its unit letter. All four distances use the decimal count the
 * parser reports when the object is built. The layout machinery does all parsing and writing
 * without custom hooks.
 */
#include "msgvlw.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgVLW, totCumulativeWaterDist, Number, FixedN),
    NMEA_FIELD(MsgVLW, totCumulativeWaterDistUnit, Text, Text),
    NMEA_FIELD(MsgVLW, waterDistSinceReset, Number, FixedN),
    NMEA_FIELD(MsgVLW, waterDistSinceResetUnit, Text, Text),
    NMEA_FIELD(MsgVLW, totCumulativeGroundDist, Number, FixedN),
    NMEA_FIELD(MsgVLW, totCumulativeGroundDistUnit, Text, Text),
    NMEA_FIELD(MsgVLW, groundDistSinceReset, Number, FixedN),
    NMEA_FIELD(MsgVLW, groundDistSinceResetUnit, Text, Text),
};
// Exactly eight fields are accepted; there is no shorter form without the ground pair.
const CountRule RULES[] = {{8, 8, false}};
// "1250.00" decodes to 1250 and "12.50" to 12.5. A water-only sentence sends empty ground fields,
// which decode to null while their N units remain.
const NmeaSample SAMPLES[] = {
    {"water_and_ground_two_decimals", "$VDVLW,1234.56,N,12.34,N,1250.00,N,12.50,N*5C\r\n", 2, true,
     "totCumulativeWaterDist=1234.56;totCumulativeWaterDistUnit=N;waterDistSinceReset=12.34;"
     "waterDistSinceResetUnit=N;totCumulativeGroundDist=1250;totCumulativeGroundDistUnit=N;"
     "groundDistSinceReset=12.5;groundDistSinceResetUnit=N"},
    {"water_only_one_decimal", "$VDVLW,1234.6,N,12.3,N,,N,,N*5D\r\n", 1, true,
     "totCumulativeWaterDist=1234.6;waterDistSinceReset=12.3;totCumulativeGroundDist=null;"
     "totCumulativeGroundDistUnit=N;groundDistSinceReset=null"},
};
} // namespace

const NmeaLayout MsgVLW::Layout = {
    "MsgVLW",         "VLW",   AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),   false};

MsgVLW::MsgVLW(float totCumulativeWaterDist_, const QString& totCumulativeWaterDistUnit_,
               float waterDistSinceReset_, const QString& waterDistSinceResetUnit_,
               float totCumulativeGroundDist_, const QString& totCumulativeGroundDistUnit_,
               float groundDistSinceReset_, const QString& groundDistSinceResetUnit_)
    : totCumulativeWaterDist(totCumulativeWaterDist_),
      totCumulativeWaterDistUnit(totCumulativeWaterDistUnit_), waterDistSinceReset(waterDistSinceReset_),
      waterDistSinceResetUnit(waterDistSinceResetUnit_), totCumulativeGroundDist(totCumulativeGroundDist_),
      totCumulativeGroundDistUnit(totCumulativeGroundDistUnit_), groundDistSinceReset(groundDistSinceReset_),
      groundDistSinceResetUnit(groundDistSinceResetUnit_)
{
    // The talker and the decimal count are fixed here, so every distance this object writes shares
    // one precision.
    m_talker_id = NmeaParser::getSourceTalker();
    m_number_of_decimals = NmeaParser::getNumberOfDecimals();
}
