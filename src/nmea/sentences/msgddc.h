// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgDDC : public NmeaSentence<MsgDDC>
{
public:
    static constexpr unsigned long DDChash = nmeaTypeHash("DDC");
    static const NmeaLayout Layout;
    MsgDDC() = default;
};
