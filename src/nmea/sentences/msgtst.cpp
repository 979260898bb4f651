#include "msgtst.h"

const NmeaLayout MsgTST::Layout = {"MsgTST", "TST", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
