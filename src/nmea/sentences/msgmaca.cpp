#include "msgmaca.h"

const NmeaLayout MsgMACA::Layout = {"MsgMACA", "MACA", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
