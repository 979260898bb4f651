#include "msgpng.h"

const NmeaLayout MsgPNG::Layout = {"MsgPNG", "PNG", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
