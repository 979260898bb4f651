#include "msgstl.h"

const NmeaLayout MsgSTL::Layout = {"MsgSTL", "STL", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
