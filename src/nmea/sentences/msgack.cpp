#include "msgack.h"

const NmeaLayout MsgACK::Layout = {"MsgACK", "ACK", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
