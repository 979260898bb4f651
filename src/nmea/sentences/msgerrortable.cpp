#include "msgerrortable.h"

const NmeaLayout MsgERRORTABLE::Layout = {"MsgERRORTABLE", "ERRORTABLE", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
