// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgMTWF : public NmeaSentence<MsgMTWF>
{
public:
    static constexpr unsigned long MTWFhash = nmeaTypeHash("MTWF");
    static const NmeaLayout Layout;
    MsgMTWF() = default;
};
