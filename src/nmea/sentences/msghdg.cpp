#include "msghdg.h"

const NmeaLayout MsgHDG::Layout = {"MsgHDG", "HDG", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
