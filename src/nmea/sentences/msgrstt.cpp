#include "msgrstt.h"

namespace {
const CountRule RULES[] = {{0, 0, true}};
const NmeaSample SAMPLES[] = {
    {"request_with_empty_field", "$PTRVRSTT,*2D\r\n", 1, true, ""},
    {"request_without_separator", "$PTRVRSTT*01\r\n", 1, false, ""},
};
} // namespace

const NmeaLayout MsgRSTT::Layout = {"MsgRSTT", "RSTT", AddressStyle::Proprietary, nullptr, nullptr, 0, RULES,
                                    std::size(RULES), SAMPLES, std::size(SAMPLES), false};

// Written with one empty field after the address: the form the displays and the service
// software send, and the form they expect back.
void MsgRSTT::encodeFields(QString& out)
{
    out.append(QLatin1Char(','));
}
