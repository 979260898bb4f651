// MACA: a new MAC address for the unit's network interfaces.
// $PTRVMACA,00:1E:C0:12:34:56*18
//           MAC address, with or without separators; further fields are ignored
#pragma once

#include "nmeamessage.h"

class MsgMACA : public NmeaSentence<MsgMACA>
{
public:
    static constexpr unsigned long MACAhash = nmeaTypeHash("MACA");
    static const NmeaLayout Layout;

    MsgMACA() = default;

    QString macAddress;
};
