// INFO: a short text from the unit, such as the stand-in for an output type it cannot build.
// Output only: a received INFO line is not decoded.
// $PTRVINFO,2,Sending of Nmea sentence not implemented!*55
//           | information text
//           system identifier (information type)
#pragma once

#include "nmeamessage.h"

class MsgINFO : public NmeaSentence<MsgINFO>
{
public:
    static constexpr unsigned long INFOhash = nmeaTypeHash("INFO");
    static const NmeaLayout Layout;

    MsgINFO() = default;
    MsgINFO(int systemID, const QString& information);

    int systemID = NMEA_NA_INT;
    QString information;
};
