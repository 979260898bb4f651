// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgSLP : public NmeaSentence<MsgSLP>
{
public:
    static constexpr unsigned long SLPhash = nmeaTypeHash("SLP");
    static const NmeaLayout Layout;
    MsgSLP() = default;
};
