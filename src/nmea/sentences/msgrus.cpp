#include "msgrus.h"

const NmeaLayout MsgRUS::Layout = {"MsgRUS", "RUS", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
