// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgGCF : public NmeaSentence<MsgGCF>
{
public:
    static constexpr unsigned long GCFhash = nmeaTypeHash("GCF");
    static const NmeaLayout Layout;
    MsgGCF() = default;
};
