// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgZTG : public NmeaSentence<MsgZTG>
{
public:
    static constexpr unsigned long ZTGhash = nmeaTypeHash("ZTG");
    static const NmeaLayout Layout;
    MsgZTG() = default;
};
