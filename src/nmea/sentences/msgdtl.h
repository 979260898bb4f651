// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgDTL : public NmeaSentence<MsgDTL>
{
public:
    static constexpr unsigned long DTLhash = nmeaTypeHash("DTL");
    static const NmeaLayout Layout;
    MsgDTL() = default;
};
