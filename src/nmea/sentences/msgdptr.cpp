#include "msgdptr.h"

const NmeaLayout MsgDPTR::Layout = {"MsgDPTR", "DPTR", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
