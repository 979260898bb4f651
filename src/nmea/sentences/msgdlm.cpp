#include "msgdlm.h"

const NmeaLayout MsgDLM::Layout = {"MsgDLM", "DLM", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
