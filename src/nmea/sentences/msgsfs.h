// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgSFS : public NmeaSentence<MsgSFS>
{
public:
    static constexpr unsigned long SFShash = nmeaTypeHash("SFS");
    static const NmeaLayout Layout;
    MsgSFS() = default;
};
