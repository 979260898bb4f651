// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgRCF : public NmeaSentence<MsgRCF>
{
public:
    static constexpr unsigned long RCFhash = nmeaTypeHash("RCF");
    static const NmeaLayout Layout;
    MsgRCF() = default;
};
