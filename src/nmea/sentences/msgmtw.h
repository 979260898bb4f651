// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgMTW : public NmeaSentence<MsgMTW>
{
public:
    static constexpr unsigned long MTWhash = nmeaTypeHash("MTW");
    static const NmeaLayout Layout;
    MsgMTW() = default;
};
