#include "msgrcf.h"

const NmeaLayout MsgRCF::Layout = {"MsgRCF", "RCF", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
