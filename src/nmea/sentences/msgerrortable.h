// Placeholder until the sentence's fields are declared.
#pragma once

#include "nmeamessage.h"

class MsgERRORTABLE : public NmeaSentence<MsgERRORTABLE>
{
public:
    static constexpr unsigned long ERRORTABLEhash = nmeaTypeHash("ERRORTABLE");
    static const NmeaLayout Layout;
    MsgERRORTABLE() = default;
};
