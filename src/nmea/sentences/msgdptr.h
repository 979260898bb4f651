// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgDPTR : public NmeaSentence<MsgDPTR>
{
public:
    static constexpr unsigned long DPTRhash = nmeaTypeHash("DPTR");
    static const NmeaLayout Layout;
    MsgDPTR() = default;
};
