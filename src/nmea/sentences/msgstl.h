// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgSTL : public NmeaSentence<MsgSTL>
{
public:
    static constexpr unsigned long STLhash = nmeaTypeHash("STL");
    static const NmeaLayout Layout;
    MsgSTL() = default;
};
