#include "msgrstt.h"

const NmeaLayout MsgRSTT::Layout = {"MsgRSTT", "RSTT", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
