#include "msgvbwf.h"

const NmeaLayout MsgVBWF::Layout = {"MsgVBWF", "VBWF", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
