#include "msgzda.h"

const NmeaLayout MsgZDA::Layout = {"MsgZDA", "ZDA", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
