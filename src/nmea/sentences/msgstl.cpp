/*
 * Describes the proprietary STL distance sentence: trip and total distance through water, each a
 * number with one decimal, in exactly two fields.
 */
#include "msgstl.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgSTL, tripValue, Number, Fixed, 1),
    NMEA_FIELD(MsgSTL, totalValue, Number, Fixed, 1),
};
const CountRule RULES[] = {{2, 2, false}};
// An empty trip field is expected to read as null while the total still decodes.
const NmeaSample SAMPLES[] = {
    {"trip_and_total", "$PTRVSTL,12.3,4567.8*43\r\n", 1, true, "tripValue=12.3;totalValue=4567.8"},
    {"no_trip", "$PTRVSTL,,4567.8*5D\r\n", 1, true, "tripValue=null;totalValue=4567.8"},
};
} // namespace

const NmeaLayout MsgSTL::Layout = {
    "MsgSTL",         "STL",   AddressStyle::Proprietary, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),        false};

// Only stores the two distances.
MsgSTL::MsgSTL(float tripValue_, float totalValue_) : tripValue(tripValue_), totalValue(totalValue_) {}
