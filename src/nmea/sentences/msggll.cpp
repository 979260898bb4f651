#include "msggll.h"

const NmeaLayout MsgGLL::Layout = {"MsgGLL", "GLL", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
