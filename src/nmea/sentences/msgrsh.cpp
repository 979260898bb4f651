#include "msgrsh.h"

const NmeaLayout MsgRSH::Layout = {"MsgRSH", "RSH", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
