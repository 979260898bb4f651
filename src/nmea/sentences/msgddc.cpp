#include "msgddc.h"

const NmeaLayout MsgDDC::Layout = {"MsgDDC", "DDC", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
