/*
 * Declares the ten-field VBW dual speed sentence to the layout-driven codec, with no custom decode
 * or encode hooks. Each fore-and-aft pair of speeds shares one status, and each stern speed has a
 * status of its own. Speeds use the decimal count captured at construction, so the same value can
 * encode as "5.00" or as "5.0".
 */
#include "msgvbw.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgVBW, longitudinalWaterSpeed, Number, FixedN),
    NMEA_FIELD(MsgVBW, transverseWaterSpeed, Number, FixedN),
    NMEA_FIELD(MsgVBW, statusWaterSpeed, Text, Text),
    NMEA_FIELD(MsgVBW, longitudinalGroundSpeed, Number, FixedN),
    NMEA_FIELD(MsgVBW, transverseGroundSpeed, Number, FixedN),
    NMEA_FIELD(MsgVBW, statusGroundSpeed, Text, Text),
    NMEA_FIELD(MsgVBW, sternTransWaterSpeed, Number, FixedN),
    NMEA_FIELD(MsgVBW, statusSternTransWaterSpeed, Text, Text),
    NMEA_FIELD(MsgVBW, sternTransGroundSpeed, Number, FixedN),
    NMEA_FIELD(MsgVBW, statusSternTransGroundSpeed, Text, Text),
};
const CountRule RULES[] = {{10, 10, false}};
// Empty speed fields decode to null while their status letters still decode, as the second sample
// shows with V statuses.
const NmeaSample SAMPLES[] = {
    {"all_fields_two_decimals", "$VDVBW,5.00,-0.10,A,5.10,-0.20,A,-0.30,A,-0.40,A*54\r\n", 2, true,
     "longitudinalWaterSpeed=5;transverseWaterSpeed=-0.1;statusWaterSpeed=A;longitudinalGroundSpeed=5.1;"
     "transverseGroundSpeed=-0.2;statusGroundSpeed=A;sternTransWaterSpeed=-0.3;statusSternTransWaterSpeed=A;"
     "sternTransGroundSpeed=-0.4;statusSternTransGroundSpeed=A"},
    {"missing_speeds_one_decimal", "$GPVBW,12.3,,V,,,V,,V,,V*4A\r\n", 1, true,
     "longitudinalWaterSpeed=12.3;transverseWaterSpeed=null;statusWaterSpeed=V;longitudinalGroundSpeed=null"},
};
} // namespace

const NmeaLayout MsgVBW::Layout = {"MsgVBW", "VBW", AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS),
                                   RULES, std::size(RULES), SAMPLES, std::size(SAMPLES), false};

MsgVBW::MsgVBW(float longWater, float transWater, const QString& statusWater, float longGround, float transGround,
               const QString& statusGround, float sternTransWater, const QString& statusSternWater,
               float sternTransGround, const QString& statusSternGround)
    : longitudinalWaterSpeed(longWater), transverseWaterSpeed(transWater), statusWaterSpeed(statusWater),
      longitudinalGroundSpeed(longGround), transverseGroundSpeed(transGround), statusGroundSpeed(statusGround),
      sternTransWaterSpeed(sternTransWater), statusSternTransWaterSpeed(statusSternWater),
      sternTransGroundSpeed(sternTransGround), statusSternTransGroundSpeed(statusSternGround)
{
    // The talker and the decimal count are read from the parser when the object is built, not
    // passed in. Later changes to parser settings do not alter what this instance stores.
    m_talker_id = NmeaParser::getSourceTalker();
    m_number_of_decimals = NmeaParser::getNumberOfDecimals();
}
