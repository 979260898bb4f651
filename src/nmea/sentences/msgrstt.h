// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgRSTT : public NmeaSentence<MsgRSTT>
{
public:
    static constexpr unsigned long RSTThash = nmeaTypeHash("RSTT");
    static const NmeaLayout Layout;
    MsgRSTT() = default;
};
