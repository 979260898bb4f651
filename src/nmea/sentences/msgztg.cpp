#include "msgztg.h"

const NmeaLayout MsgZTG::Layout = {"MsgZTG", "ZTG", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
