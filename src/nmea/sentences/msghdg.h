// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgHDG : public NmeaSentence<MsgHDG>
{
public:
    static constexpr unsigned long HDGhash = nmeaTypeHash("HDG");
    static const NmeaLayout Layout;
    MsgHDG() = default;
};
