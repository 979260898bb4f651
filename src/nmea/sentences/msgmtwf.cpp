#include "msgmtwf.h"

const NmeaLayout MsgMTWF::Layout = {"MsgMTWF", "MTWF", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
