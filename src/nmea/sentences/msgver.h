// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgVER : public NmeaSentence<MsgVER>
{
public:
    static constexpr unsigned long VERhash = nmeaTypeHash("VER");
    static const NmeaLayout Layout;
    MsgVER() = default;
};
