#include "msgsnf.h"

const NmeaLayout MsgSNF::Layout = {"MsgSNF", "SNF", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
