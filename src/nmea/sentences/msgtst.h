// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgTST : public NmeaSentence<MsgTST>
{
public:
    static constexpr unsigned long TSThash = nmeaTypeHash("TST");
    static const NmeaLayout Layout;
    MsgTST() = default;
};
