// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgHBT : public NmeaSentence<MsgHBT>
{
public:
    static constexpr unsigned long HBThash = nmeaTypeHash("HBT");
    static const NmeaLayout Layout;
    MsgHBT() = default;
};
