#include "msgrmc.h"

const NmeaLayout MsgRMC::Layout = {"MsgRMC", "RMC", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
