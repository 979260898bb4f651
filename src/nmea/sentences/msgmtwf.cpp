/*
 * Describes the proprietary MTWF water-temperature sentence: a number written with one decimal and
 * a text unit, in exactly two fields. The samples give sentences with the values they should
 * decode to; the constructor only copies its arguments.
 */
#include "msgmtwf.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgMTWF, temperature, Number, Fixed, 1),
    NMEA_FIELD(MsgMTWF, centigrade, Text, Text),
};
// The single count rule fixes the field count at two.
const CountRule RULES[] = {{2, 2, false}};
const NmeaSample SAMPLES[] = {
    {"warm_water", "$PTRVMTWF,12.5,C*53\r\n", 1, true, "temperature=12.5;centigrade=C"},
    {"below_zero", "$PTRVMTWF,-1.5,C*4C\r\n", 1, true, "temperature=-1.5;centigrade=C"},
};
} // namespace

const NmeaLayout MsgMTWF::Layout = {
    "MsgMTWF",        "MTWF",  AddressStyle::Proprietary, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),        false};

MsgMTWF::MsgMTWF(float temperature_, const QString& centigrade_)
    : temperature(temperature_), centigrade(centigrade_)
{}
