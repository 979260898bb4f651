// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgDLI : public NmeaSentence<MsgDLI>
{
public:
    static constexpr unsigned long DLIhash = nmeaTypeHash("DLI");
    static const NmeaLayout Layout;
    MsgDLI() = default;
};
