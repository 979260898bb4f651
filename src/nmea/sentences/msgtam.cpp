#include "msgtam.h"

const NmeaLayout MsgTAM::Layout = {"MsgTAM", "TAM", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
