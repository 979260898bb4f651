#include "msgvtg.h"

const NmeaLayout MsgVTG::Layout = {"MsgVTG", "VTG", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
