// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgBLNK : public NmeaSentence<MsgBLNK>
{
public:
    static constexpr unsigned long BLNKhash = nmeaTypeHash("BLNK");
    static const NmeaLayout Layout;
    MsgBLNK() = default;
};
