#include "msgscf.h"

const NmeaLayout MsgSCF::Layout = {"MsgSCF", "SCF", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
