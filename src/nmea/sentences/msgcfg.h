// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgCFG : public NmeaSentence<MsgCFG>
{
public:
    static constexpr unsigned long CFGhash = nmeaTypeHash("CFG");
    static const NmeaLayout Layout;
    MsgCFG() = default;
};
