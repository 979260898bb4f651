// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgDLR : public NmeaSentence<MsgDLR>
{
public:
    static constexpr unsigned long DLRhash = nmeaTypeHash("DLR");
    static const NmeaLayout Layout;
    MsgDLR() = default;
};
