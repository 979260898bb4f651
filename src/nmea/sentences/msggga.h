// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgGGA : public NmeaSentence<MsgGGA>
{
public:
    static constexpr unsigned long GGAhash = nmeaTypeHash("GGA");
    static const NmeaLayout Layout;
    MsgGGA() = default;
};
