#include "msgths.h"

const NmeaLayout MsgTHS::Layout = {"MsgTHS", "THS", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
