// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgRSTO : public NmeaSentence<MsgRSTO>
{
public:
    static constexpr unsigned long RSTOhash = nmeaTypeHash("RSTO");
    static const NmeaLayout Layout;
    MsgRSTO() = default;
};
