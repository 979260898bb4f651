/*
 * Describes the proprietary SLP sleep or wake sentence: the target display's SFI as text and a
 * sleep flag read from an integer, in exactly two fields.
 */
#include "msgslp.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgSLP, targetSFI, Text, Text),
    NMEA_FIELD(MsgSLP, setToSleep, BoolInt, Bool01),
};
const CountRule RULES[] = {{2, 2, false}};
// The third sample traces a received 5 to setToSleep=true, through the BoolInt decode kind.
const NmeaSample SAMPLES[] = {
    {"sleep", "$PTRVSLP,II0002,1*7C\r\n", 1, true, "targetSFI=II0002;setToSleep=true"},
    {"wake_up", "$PTRVSLP,II0002,0*7D\r\n", 1, true, "targetSFI=II0002;setToSleep=false"},
    {"any_non_zero_is_sleep", "$PTRVSLP,II0002,5*78\r\n", 1, false, "targetSFI=II0002;setToSleep=true"},
};
} // namespace

const NmeaLayout MsgSLP::Layout = {"MsgSLP", "SLP", AddressStyle::Proprietary, nullptr, FIELDS,
                                   std::size(FIELDS), RULES, std::size(RULES), SAMPLES, std::size(SAMPLES),
                                   false};
