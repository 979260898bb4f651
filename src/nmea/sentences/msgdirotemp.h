// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgDiroTemp : public NmeaSentence<MsgDiroTemp>
{
public:
    static constexpr unsigned long Diro06hash = nmeaTypeHash("06");
    static const NmeaLayout Layout;
    MsgDiroTemp() = default;
};
