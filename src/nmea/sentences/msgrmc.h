// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgRMC : public NmeaSentence<MsgRMC>
{
public:
    static constexpr unsigned long RMChash = nmeaTypeHash("RMC");
    static const NmeaLayout Layout;
    MsgRMC() = default;
};
