// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgCUR : public NmeaSentence<MsgCUR>
{
public:
    static constexpr unsigned long CURhash = nmeaTypeHash("CUR");
    static const NmeaLayout Layout;
    MsgCUR() = default;
};
