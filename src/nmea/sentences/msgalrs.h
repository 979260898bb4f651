// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgALRS : public NmeaSentence<MsgALRS>
{
public:
    static constexpr unsigned long ALRShash = nmeaTypeHash("ALRS");
    static const NmeaLayout Layout;
    MsgALRS() = default;
};
