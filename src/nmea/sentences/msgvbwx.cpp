/*
 * Describes VBWX, the VBW layout extended to twelve fields with an RV1 speed through water and its
 * status. Parsing and writing are left entirely to the shared layout machinery, since the class
 * adds no hooks of its own. The ten VBW speeds use the decimal count captured at construction,
 * while the RV1 speed is always one decimal. One sentence can therefore mix "5.00" with "4.9".
 */
#include "msgvbwx.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgVBWX, longitudinalWaterSpeed, Number, FixedN),
    NMEA_FIELD(MsgVBWX, transverseWaterSpeed, Number, FixedN),
    NMEA_FIELD(MsgVBWX, statusWaterSpeed, Text, Text),
    NMEA_FIELD(MsgVBWX, longitudinalGroundSpeed, Number, FixedN),
    NMEA_FIELD(MsgVBWX, transverseGroundSpeed, Number, FixedN),
    NMEA_FIELD(MsgVBWX, statusGroundSpeed, Text, Text),
    NMEA_FIELD(MsgVBWX, sternTransWaterSpeed, Number, FixedN),
    NMEA_FIELD(MsgVBWX, statusSternTransWaterSpeed, Text, Text),
    NMEA_FIELD(MsgVBWX, sternTransGroundSpeed, Number, FixedN),
    NMEA_FIELD(MsgVBWX, statusSternTransGroundSpeed, Text, Text),
    NMEA_FIELD(MsgVBWX, speedToWaterRV1, Number, Fixed, 1),
    NMEA_FIELD(MsgVBWX, statusSpeedToWaterRV1, Text, Text),
};
// Only twelve-field bodies match this rule, so a plain ten-field VBW body does not.
const CountRule RULES[] = {{12, 12, false}};
// In the second sample the empty RV1 speed decodes to null while its status V is kept. An absent
// RV1 reading therefore shows as a null speed alongside a V status.
const NmeaSample SAMPLES[] = {
    {"all_fields_two_decimals", "$PTRVVBWX,5.00,-0.10,A,5.10,-0.20,A,-0.30,A,-0.40,A,4.9,A*7C\r\n", 2, true,
     "longitudinalWaterSpeed=5;transverseWaterSpeed=-0.1;statusWaterSpeed=A;longitudinalGroundSpeed=5.1;"
     "transverseGroundSpeed=-0.2;statusGroundSpeed=A;sternTransWaterSpeed=-0.3;statusSternTransWaterSpeed=A;"
     "sternTransGroundSpeed=-0.4;statusSternTransGroundSpeed=A;speedToWaterRV1=4.9;statusSpeedToWaterRV1=A"},
    {"water_only_no_rv1", "$PTRVVBWX,12.3,,A,,,V,,V,,V,,V*44\r\n", 1, true,
     "longitudinalWaterSpeed=12.3;transverseWaterSpeed=null;statusGroundSpeed=V;speedToWaterRV1=null;"
     "statusSpeedToWaterRV1=V"},
};
} // namespace

// The layout is addressed as proprietary, so the type follows the PTRV prefix as in the samples.
const NmeaLayout MsgVBWX::Layout = {
    "MsgVBWX",        "VBWX",  AddressStyle::Proprietary, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),        false};

MsgVBWX::MsgVBWX(float longitudinalWaterSpeed_, float transverseWaterSpeed_, const QString& statusWaterSpeed_,
                 float longitudinalGroundSpeed_, float transverseGroundSpeed_,
                 const QString& statusGroundSpeed_, float sternTransWaterSpeed_,
                 const QString& statusSternTransWaterSpeed_, float sternTransGroundSpeed_,
                 const QString& statusSternTransGroundSpeed_, float speedToWaterRV1_,
                 const QString& statusSpeedToWaterRV1_)
    : longitudinalWaterSpeed(longitudinalWaterSpeed_), transverseWaterSpeed(transverseWaterSpeed_),
      statusWaterSpeed(statusWaterSpeed_), longitudinalGroundSpeed(longitudinalGroundSpeed_),
      transverseGroundSpeed(transverseGroundSpeed_), statusGroundSpeed(statusGroundSpeed_),
      sternTransWaterSpeed(sternTransWaterSpeed_), statusSternTransWaterSpeed(statusSternTransWaterSpeed_),
      sternTransGroundSpeed(sternTransGroundSpeed_),
      statusSternTransGroundSpeed(statusSternTransGroundSpeed_), speedToWaterRV1(speedToWaterRV1_),
      statusSpeedToWaterRV1(statusSpeedToWaterRV1_)
{
    // Both the talker and the configured decimal count are copied from the parser here. Later
    // changes to parser settings leave this instance as it was built.
    m_talker_id = NmeaParser::getSourceTalker();
    m_number_of_decimals = NmeaParser::getNumberOfDecimals();
}
