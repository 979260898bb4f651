#include "msggcf.h"

namespace {
const CountRule RULES[] = {{0, 0, true}};
const NmeaSample SAMPLES[] = {
    {"request_with_empty_field", "$PTRVGCF,*6E\r\n", 1, true, ""},
    {"request_without_separator", "$PTRVGCF*42\r\n", 1, false, ""},
};
} // namespace

const NmeaLayout MsgGCF::Layout = {"MsgGCF", "GCF", AddressStyle::Proprietary, nullptr, nullptr, 0, RULES,
                                   std::size(RULES), SAMPLES, std::size(SAMPLES), false};

// Written with one empty field after the address: the form the displays and the service
// software send, and the form they expect back.
void MsgGCF::encodeFields(QString& out)
{
    out.append(QLatin1Char(','));
}
