#include "msgvbwx.h"

const NmeaLayout MsgVBWX::Layout = {"MsgVBWX", "VBWX", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
