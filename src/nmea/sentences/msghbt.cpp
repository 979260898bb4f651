#include "msghbt.h"

const NmeaLayout MsgHBT::Layout = {"MsgHBT", "HBT", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
