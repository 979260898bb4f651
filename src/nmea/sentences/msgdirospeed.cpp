#include "msgdirospeed.h"

const NmeaLayout MsgDiroSpeed::Layout = {"MsgDiroSpeed", "01", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
