// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgCFGR : public NmeaSentence<MsgCFGR>
{
public:
    static constexpr unsigned long CFGRhash = nmeaTypeHash("CFGR");
    static const NmeaLayout Layout;
    MsgCFGR() = default;
};
