#include "msggcf.h"

const NmeaLayout MsgGCF::Layout = {"MsgGCF", "GCF", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
