#include "msgalr.h"

const NmeaLayout MsgALR::Layout = {"MsgALR", "ALR", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
