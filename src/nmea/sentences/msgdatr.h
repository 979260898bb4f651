// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgDATR : public NmeaSentence<MsgDATR>
{
public:
    static constexpr unsigned long DATRhash = nmeaTypeHash("DATR");
    static const NmeaLayout Layout;
    MsgDATR() = default;
};
