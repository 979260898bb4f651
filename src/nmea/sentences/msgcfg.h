// CFG: sensor configuration, sent by the unit; the sensor echoes the keyword to acknowledge.
// $PTRVCFG,4,3,1,2,05,1110*42                        as sent by the unit
//          | | | | |  output selection
//          | | | | water-track range offset, two digits
//          | | | water-track pulse length
//          | | water-track power level
//          | mode word (frequency band x 2 | mode)
//          system identifier
// $PTRVCFG,4,3,1,2,05,1110,1,2,3,0*42                full form as received: then bottom-track
//                                                     power, pulse length, range offset, ping mode
// $PTRVCFG,4,1*47                                    acknowledgement: only the system identifier counts
#pragma once

#include "nmeamessage.h"

class MsgCFG : public NmeaSentence<MsgCFG>
{
public:
    static constexpr unsigned long CFGhash = nmeaTypeHash("CFG");
    static const NmeaLayout Layout;

    MsgCFG() = default;
    MsgCFG(int systemID, int mode, int wTrackPowLev, int wTrackPulseLen, int wTrackRangeOffset,
           const QString& formats, int bTrackPowLev, int bTrackPulseLen, int bTrackRangeOffset, int pingMode);

    int systemID = NMEA_NA_INT;
    int mode = NMEA_NA_INT;
    int wTrackPowLev = NMEA_NA_INT;
    int wTrackPulseLen = NMEA_NA_INT;
    int wTrackRangeOffset = NMEA_NA_INT;
    QString formats;
    int bTrackPowLev = NMEA_NA_INT;
    int bTrackPulseLen = NMEA_NA_INT;
    int bTrackRangeOffset = NMEA_NA_INT;
    int pingMode = NMEA_NA_INT;
};
