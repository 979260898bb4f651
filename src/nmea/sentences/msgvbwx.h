// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgVBWX : public NmeaSentence<MsgVBWX>
{
public:
    static constexpr unsigned long VBWXhash = nmeaTypeHash("VBWX");
    static const NmeaLayout Layout;
    MsgVBWX() = default;
};
