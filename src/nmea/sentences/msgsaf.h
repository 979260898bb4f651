// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgSAF : public NmeaSentence<MsgSAF>
{
public:
    static constexpr unsigned long SAFhash = nmeaTypeHash("SAF");
    static const NmeaLayout Layout;
    MsgSAF() = default;
};
