#include "msgblnk.h"

const NmeaLayout MsgBLNK::Layout = {"MsgBLNK", "BLNK", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
