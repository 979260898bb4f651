// SLP: puts a display to sleep or wakes it; the unit relays it to the displays.
// $PTRVSLP,II0002,1*7C
//          |      sleep: any non-zero integer; written as 1 or 0
//          SFI of the display
#pragma once

#include "nmeamessage.h"

class MsgSLP : public NmeaSentence<MsgSLP>
{
public:
    static constexpr unsigned long SLPhash = nmeaTypeHash("SLP");
    static const NmeaLayout Layout;

    MsgSLP() = default;

    QString targetSFI;
    bool setToSleep = false;
};
