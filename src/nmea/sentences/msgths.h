// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgTHS : public NmeaSentence<MsgTHS>
{
public:
    static constexpr unsigned long THShash = nmeaTypeHash("THS");
    static const NmeaLayout Layout;
    MsgTHS() = default;
};
