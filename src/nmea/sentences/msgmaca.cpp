/*
 * Describes MACA, a single Text field holding the MAC address, with only a default constructor.
 */
#include "msgmaca.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgMACA, macAddress, Text, Text),
};
const CountRule RULES[] = {{1, 1, true}};
// The address is kept as text in whatever form it arrives. The second sample's extra field X is
// dropped.
const NmeaSample SAMPLES[] = {
    {"colon_separated", "$PTRVMACA,00:1E:C0:12:34:56*18\r\n", 1, true, "macAddress=00:1E:C0:12:34:56"},
    {"extra_field_ignored", "$PTRVMACA,00-1E-C0-12-34-56,X*7B\r\n", 1, false, "macAddress=00-1E-C0-12-34-56"},
};
} // namespace

const NmeaLayout MsgMACA::Layout = {"MsgMACA", "MACA", AddressStyle::Proprietary, nullptr, FIELDS,
                                    std::size(FIELDS), RULES, std::size(RULES), SAMPLES, std::size(SAMPLES),
                                    false};
