// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgDLM : public NmeaSentence<MsgDLM>
{
public:
    static constexpr unsigned long DLMhash = nmeaTypeHash("DLM");
    static const NmeaLayout Layout;
    MsgDLM() = default;
};
