#include "msgcfgr.h"

const NmeaLayout MsgCFGR::Layout = {"MsgCFGR", "CFGR", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
