// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgERRORCODE : public NmeaSentence<MsgERRORCODE>
{
public:
    static constexpr unsigned long ERRORCODEhash = nmeaTypeHash("ERRORCODE");
    static const NmeaLayout Layout;
    MsgERRORCODE() = default;
};
