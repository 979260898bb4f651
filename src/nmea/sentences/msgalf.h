// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgALF : public NmeaSentence<MsgALF>
{
public:
    static constexpr unsigned long ALFhash = nmeaTypeHash("ALF");
    static const NmeaLayout Layout;
    MsgALF() = default;
};
