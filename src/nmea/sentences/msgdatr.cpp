#include "msgdatr.h"

const NmeaLayout MsgDATR::Layout = {"MsgDATR", "DATR", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
