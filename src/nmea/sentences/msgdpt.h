// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgDPT : public NmeaSentence<MsgDPT>
{
public:
    static constexpr unsigned long DPThash = nmeaTypeHash("DPT");
    static const NmeaLayout Layout;
    MsgDPT() = default;
};
