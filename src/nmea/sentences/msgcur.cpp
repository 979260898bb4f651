#include "msgcur.h"

const NmeaLayout MsgCUR::Layout = {"MsgCUR", "CUR", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
