// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgVMPCGTER : public NmeaSentence<MsgVMPCGTER>
{
public:
    static constexpr unsigned long VMPCGTERhash = nmeaTypeHash("VMPCGTER");
    static const NmeaLayout Layout;
    MsgVMPCGTER() = default;
};
