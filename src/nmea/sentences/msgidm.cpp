#include "msgidm.h"

const NmeaLayout MsgIDM::Layout = {"MsgIDM", "IDM", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
