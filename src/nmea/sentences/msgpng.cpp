/*
 * Describes the proprietary PNG ping sentence: one integer field, the system identifier, accepted
 * only as the sentence's only field, with one decoding sample.
 */
#include "msgpng.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgPNG, systemID, Number, Int),
};
const CountRule RULES[] = {{1, 1, false}};
const NmeaSample SAMPLES[] = {
    {"system_4", "$PTRVPNG,4*41\r\n", 1, true, "systemID=4"},
};
} // namespace

const NmeaLayout MsgPNG::Layout = {
    "MsgPNG",         "PNG",   AddressStyle::Proprietary, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),        false};

// Only stores the identifier; the default constructor leaves it at the not-available value.
MsgPNG::MsgPNG(int systemID_) : systemID(systemID_) {}
