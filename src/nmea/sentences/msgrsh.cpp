#include "msgrsh.h"

namespace {
const CountRule RULES[] = {{0, 0, true}};
const NmeaSample SAMPLES[] = {
    {"request_with_empty_field", "$PTRVRSH,*65\r\n", 1, true, ""},
    {"extra_field_ignored", "$PTRVRSH,1*54\r\n", 1, false, ""},
};
} // namespace

const NmeaLayout MsgRSH::Layout = {"MsgRSH", "RSH", AddressStyle::Proprietary, nullptr, nullptr, 0, RULES,
                                   std::size(RULES), SAMPLES, std::size(SAMPLES), false};

// Written with one empty field after the address: the form the displays and the service
// software send, and the form they expect back.
void MsgRSH::encodeFields(QString& out)
{
    out.append(QLatin1Char(','));
}
