// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgARC : public NmeaSentence<MsgARC>
{
public:
    static constexpr unsigned long ARChash = nmeaTypeHash("ARC");
    static const NmeaLayout Layout;
    MsgARC() = default;
};
