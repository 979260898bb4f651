#include "msggga.h"

const NmeaLayout MsgGGA::Layout = {"MsgGGA", "GGA", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
