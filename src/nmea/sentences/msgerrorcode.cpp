#include "msgerrorcode.h"

const NmeaLayout MsgERRORCODE::Layout = {"MsgERRORCODE", "ERRORCODE", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
