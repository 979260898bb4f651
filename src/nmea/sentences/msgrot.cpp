#include "msgrot.h"

const NmeaLayout MsgROT::Layout = {"MsgROT", "ROT", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
