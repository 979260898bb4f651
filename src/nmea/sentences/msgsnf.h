// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgSNF : public NmeaSentence<MsgSNF>
{
public:
    static constexpr unsigned long SNFhash = nmeaTypeHash("SNF");
    static const NmeaLayout Layout;
    MsgSNF() = default;
};
