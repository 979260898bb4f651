#include "msgver.h"

const NmeaLayout MsgVER::Layout = {"MsgVER", "VER", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
