#include "msgcppc.h"

const NmeaLayout MsgCPPC::Layout = {"MsgCPPC", "CPPC", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
