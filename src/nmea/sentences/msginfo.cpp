#include "msginfo.h"

const NmeaLayout MsgINFO::Layout = {"MsgINFO", "INFO", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
