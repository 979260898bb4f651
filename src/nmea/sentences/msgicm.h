// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgICM : public NmeaSentence<MsgICM>
{
public:
    static constexpr unsigned long ICMhash = nmeaTypeHash("ICM");
    static const NmeaLayout Layout;
    MsgICM() = default;
};
