#include "msgcfg.h"

const NmeaLayout MsgCFG::Layout = {"MsgCFG", "CFG", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
