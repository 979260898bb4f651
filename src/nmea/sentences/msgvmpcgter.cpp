/*
 * Declares the one-field VMPCGTER request carrying an integer request code. It is defined entirely
 * through the shared layout tables, with no constructor arguments or decode hooks of its own.
 */
#include "msgvmpcgter.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgVMPCGTER, msgComand, Number, Int),
};
const CountRule RULES[] = {{1, 1, false}};
const NmeaSample SAMPLES[] = {
    {"latest_error_code", "$PTRVVMPCGTER,0*10\r\n", 1, true, "msgComand=0"},
    {"error_table", "$PTRVVMPCGTER,9*19\r\n", 1, true, "msgComand=9"},
};
} // namespace

const NmeaLayout MsgVMPCGTER::Layout = {"MsgVMPCGTER", "VMPCGTER", AddressStyle::Proprietary, nullptr, FIELDS,
                                        std::size(FIELDS), RULES, std::size(RULES), SAMPLES,
                                        std::size(SAMPLES), false};
