#include "msgdirotemp.h"

const NmeaLayout MsgDiroTemp::Layout = {"MsgDiroTemp", "06", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
