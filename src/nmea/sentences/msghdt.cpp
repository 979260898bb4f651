#include "msghdt.h"

const NmeaLayout MsgHDT::Layout = {"MsgHDT", "HDT", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
