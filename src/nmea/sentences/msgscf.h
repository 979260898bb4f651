// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgSCF : public NmeaSentence<MsgSCF>
{
public:
    static constexpr unsigned long SCFhash = nmeaTypeHash("SCF");
    static const NmeaLayout Layout;
    MsgSCF() = default;
};
