#include "msgdpt.h"

const NmeaLayout MsgDPT::Layout = {"MsgDPT", "DPT", AddressStyle::FixedTalker, "II", nullptr, 0, nullptr, 0, nullptr, 0, false};
