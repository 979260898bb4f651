// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgVHW : public NmeaSentence<MsgVHW>
{
public:
    static constexpr unsigned long VHWhash = nmeaTypeHash("VHW");
    static const NmeaLayout Layout;
    MsgVHW() = default;
};
