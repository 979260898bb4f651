// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgCPPC : public NmeaSentence<MsgCPPC>
{
public:
    static constexpr unsigned long CPPChash = nmeaTypeHash("CPPC");
    static const NmeaLayout Layout;
    MsgCPPC() = default;
};
