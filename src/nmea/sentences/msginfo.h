// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgINFO : public NmeaSentence<MsgINFO>
{
public:
    static constexpr unsigned long INFOhash = nmeaTypeHash("INFO");
    static const NmeaLayout Layout;
    MsgINFO() = default;
};
