// CPPC: a display's acknowledgement.
// $PTRVCPPC,1*1D
//           acknowledgement, always 1
#pragma once

#include "nmeamessage.h"

class MsgCPPC : public NmeaSentence<MsgCPPC>
{
public:
    static constexpr unsigned long CPPChash = nmeaTypeHash("CPPC");
    static const NmeaLayout Layout;

    MsgCPPC() = default;

    int systemAck = NMEA_NA_INT;

protected:
    // Fails the sentence unless the decoded systemAck is 1, so an empty or other value is never
    // accepted.
    bool afterDecode(NmeaFields fields) override;
};
