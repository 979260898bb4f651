// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgMACA : public NmeaSentence<MsgMACA>
{
public:
    static constexpr unsigned long MACAhash = nmeaTypeHash("MACA");
    static const NmeaLayout Layout;
    MsgMACA() = default;
};
