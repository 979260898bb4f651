// VMPCGTER: a display asks for the unit's error report.
// $PTRVVMPCGTER,9*19
//               request: 0 the latest error code, 1 or 9 the error table
#pragma once

#include "nmeamessage.h"

class MsgVMPCGTER : public NmeaSentence<MsgVMPCGTER>
{
public:
    static constexpr unsigned long VMPCGTERhash = nmeaTypeHash("VMPCGTER");
    static const NmeaLayout Layout;

    MsgVMPCGTER() = default;

    int msgComand = NMEA_NA_INT;
};
