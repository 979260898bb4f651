// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgVTG : public NmeaSentence<MsgVTG>
{
public:
    static constexpr unsigned long VTGhash = nmeaTypeHash("VTG");
    static const NmeaLayout Layout;
    MsgVTG() = default;
};
