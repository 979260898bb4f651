#include "msgicm.h"

const NmeaLayout MsgICM::Layout = {"MsgICM", "ICM", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
