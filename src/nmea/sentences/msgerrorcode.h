// ERRORCODE: the latest error of the unit and how often it occurred.
// $PTRVERRORCODE,76,12*57
//                |  count
//                error identifier (70 to 78, see the error counters)
#pragma once

#include "nmeamessage.h"

class MsgERRORCODE : public NmeaSentence<MsgERRORCODE>
{
public:
    static constexpr unsigned long ERRORCODEhash = nmeaTypeHash("ERRORCODE");
    static const NmeaLayout Layout;

    MsgERRORCODE() = default;
    MsgERRORCODE(unsigned int errorCode, unsigned int errorCount);

    unsigned int errorCode = NMEA_NA_UINT;
    unsigned int errorCount = NMEA_NA_UINT;
};
