// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgACN : public NmeaSentence<MsgACN>
{
public:
    static constexpr unsigned long ACNhash = nmeaTypeHash("ACN");
    static const NmeaLayout Layout;
    MsgACN() = default;
};
