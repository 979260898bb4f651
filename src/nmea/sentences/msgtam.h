// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgTAM : public NmeaSentence<MsgTAM>
{
public:
    static constexpr unsigned long TAMhash = nmeaTypeHash("TAM");
    static const NmeaLayout Layout;
    MsgTAM() = default;
};
