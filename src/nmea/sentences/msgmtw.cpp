#include "msgmtw.h"

const NmeaLayout MsgMTW::Layout = {"MsgMTW", "MTW", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
