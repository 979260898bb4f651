#include "msgdlr.h"

const NmeaLayout MsgDLR::Layout = {"MsgDLR", "DLR", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
