#include "msgdtl.h"

const NmeaLayout MsgDTL::Layout = {"MsgDTL", "DTL", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
