#include "msgacn.h"

const NmeaLayout MsgACN::Layout = {"MsgACN", "ACN", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
