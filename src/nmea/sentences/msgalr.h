// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgALR : public NmeaSentence<MsgALR>
{
public:
    static constexpr unsigned long ALRhash = nmeaTypeHash("ALR");
    static const NmeaLayout Layout;
    MsgALR() = default;
};
