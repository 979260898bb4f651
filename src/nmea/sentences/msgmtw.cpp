/*
 * Tables for the MTW water temperature, which is addressed by talker: a value with one decimal and
 * its unit letter, with a count rule for two fields.
 */
#include "msgmtw.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgMTW, waterTemperature, Number, Fixed, 1),
    NMEA_FIELD(MsgMTW, unitOfMeasurement, Text, Text),
};
const CountRule RULES[] = {{2, 2, false}};
// Negative temperatures parse as numbers, as the -1.5 sample shows. The unit is plain Text.
const NmeaSample SAMPLES[] = {
    {"temperature_celsius", "$VDMTW,12.5,C*07\r\n", 1, true, "waterTemperature=12.5;unitOfMeasurement=C"},
    {"below_freezing", "$VDMTW,-1.5,C*18\r\n", 1, true, "waterTemperature=-1.5;unitOfMeasurement=C"},
};
} // namespace

const NmeaLayout MsgMTW::Layout = {
    "MsgMTW",         "MTW",   AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),   false};

MsgMTW::MsgMTW(float waterTemperature_, const QString& unitOfMeasurement_)
    : waterTemperature(waterTemperature_), unitOfMeasurement(unitOfMeasurement_)
{
    // Only messages built from values take the current source talker.
    m_talker_id = NmeaParser::getSourceTalker();
}
