#include "msgslp.h"

const NmeaLayout MsgSLP::Layout = {"MsgSLP", "SLP", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
