// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgACK : public NmeaSentence<MsgACK>
{
public:
    static constexpr unsigned long ACKhash = nmeaTypeHash("ACK");
    static const NmeaLayout Layout;
    MsgACK() = default;
};
