// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgZDA : public NmeaSentence<MsgZDA>
{
public:
    static constexpr unsigned long ZDAhash = nmeaTypeHash("ZDA");
    static const NmeaLayout Layout;
    MsgZDA() = default;
};
