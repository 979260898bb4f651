#include "msgsfs.h"

const NmeaLayout MsgSFS::Layout = {"MsgSFS", "SFS", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
