#include "msgdli.h"

const NmeaLayout MsgDLI::Layout = {"MsgDLI", "DLI", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
