// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgVLW : public NmeaSentence<MsgVLW>
{
public:
    static constexpr unsigned long VLWhash = nmeaTypeHash("VLW");
    static const NmeaLayout Layout;
    MsgVLW() = default;
};
