#include "msgvlw.h"

const NmeaLayout MsgVLW::Layout = {"MsgVLW", "VLW", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
