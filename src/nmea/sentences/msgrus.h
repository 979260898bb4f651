// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgRUS : public NmeaSentence<MsgRUS>
{
public:
    static constexpr unsigned long RUShash = nmeaTypeHash("RUS");
    static const NmeaLayout Layout;
    MsgRUS() = default;
};
