#include "msgalf.h"

const NmeaLayout MsgALF::Layout = {"MsgALF", "ALF", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
