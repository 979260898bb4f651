#include "msgarc.h"

const NmeaLayout MsgARC::Layout = {"MsgARC", "ARC", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
