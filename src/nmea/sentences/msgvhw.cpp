#include "msgvhw.h"

const NmeaLayout MsgVHW::Layout = {"MsgVHW", "VHW", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
