// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgHDT : public NmeaSentence<MsgHDT>
{
public:
    static constexpr unsigned long HDThash = nmeaTypeHash("HDT");
    static const NmeaLayout Layout;
    MsgHDT() = default;
};
