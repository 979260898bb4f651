// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgRSH : public NmeaSentence<MsgRSH>
{
public:
    static constexpr unsigned long RSHhash = nmeaTypeHash("RSH");
    static const NmeaLayout Layout;
    MsgRSH() = default;
};
