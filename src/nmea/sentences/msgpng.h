// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgPNG : public NmeaSentence<MsgPNG>
{
public:
    static constexpr unsigned long PNGhash = nmeaTypeHash("PNG");
    static const NmeaLayout Layout;
    MsgPNG() = default;
};
