// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgIDM : public NmeaSentence<MsgIDM>
{
public:
    static constexpr unsigned long IDMhash = nmeaTypeHash("IDM");
    static const NmeaLayout Layout;
    MsgIDM() = default;
};
