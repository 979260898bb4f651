#include "msgvmpcgter.h"

const NmeaLayout MsgVMPCGTER::Layout = {"MsgVMPCGTER", "VMPCGTER", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
