// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgDiroSpeed : public NmeaSentence<MsgDiroSpeed>
{
public:
    static constexpr unsigned long Diro01hash = nmeaTypeHash("01");
    static const NmeaLayout Layout;
    MsgDiroSpeed() = default;
};
