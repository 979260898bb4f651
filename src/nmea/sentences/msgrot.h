// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgROT : public NmeaSentence<MsgROT>
{
public:
    static constexpr unsigned long ROThash = nmeaTypeHash("ROT");
    static const NmeaLayout Layout;
    MsgROT() = default;
};
