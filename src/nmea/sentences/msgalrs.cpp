#include "msgalrs.h"

const NmeaLayout MsgALRS::Layout = {"MsgALRS", "ALRS", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
