// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgVBWF : public NmeaSentence<MsgVBWF>
{
public:
    static constexpr unsigned long VBWFhash = nmeaTypeHash("VBWF");
    static const NmeaLayout Layout;
    MsgVBWF() = default;
};
