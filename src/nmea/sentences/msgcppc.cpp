#include "msgcppc.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgCPPC, systemAck, Number, Int),
};
const CountRule RULES[] = {{1, 1, false}};
const NmeaSample SAMPLES[] = {
    {"acknowledged", "$PTRVCPPC,1*1D\r\n", 1, true, "systemAck=1"},
};
} // namespace

const NmeaLayout MsgCPPC::Layout = {"MsgCPPC", "CPPC", AddressStyle::Proprietary, nullptr, FIELDS,
                                    std::size(FIELDS), RULES, std::size(RULES), SAMPLES, std::size(SAMPLES),
                                    false};

// Anything but 1 is not an acknowledgement, and must not be taken for one.
bool MsgCPPC::afterDecode(NmeaFields)
{
    return systemAck == 1 ? true : fail();
}
