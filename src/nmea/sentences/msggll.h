// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgGLL : public NmeaSentence<MsgGLL>
{
public:
    static constexpr unsigned long GLLhash = nmeaTypeHash("GLL");
    static const NmeaLayout Layout;
    MsgGLL() = default;
};
