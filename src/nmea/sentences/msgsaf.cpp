#include "msgsaf.h"

const NmeaLayout MsgSAF::Layout = {"MsgSAF", "SAF", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
