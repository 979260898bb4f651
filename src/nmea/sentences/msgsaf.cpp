/*
 * Describes the proprietary SAF speed-smoothing sentence: one integer field, accepted only when it
 * is the sentence's only field, with one sample.
 */
#include "msgsaf.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgSAF, outputFrom, Number, Int),
};
const CountRule RULES[] = {{1, 1, false}};
const NmeaSample SAMPLES[] = {
    {"smoothing_mode_2", "$PTRVSAF,2*4A\r\n", 1, true, "outputFrom=2"},
};
} // namespace

const NmeaLayout MsgSAF::Layout = {"MsgSAF", "SAF", AddressStyle::Proprietary, nullptr, FIELDS,
                                   std::size(FIELDS), RULES, std::size(RULES), SAMPLES, std::size(SAMPLES),
                                   false};
