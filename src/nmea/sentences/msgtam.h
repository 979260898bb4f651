// TAM: the unit's software-update mode, written as a talker sentence.
// $VDTAM,1*57
//        update mode: 1 on, 0 off
#pragma once

#include "nmeamessage.h"

class MsgTAM : public NmeaSentence<MsgTAM>
{
public:
    static constexpr unsigned long TAMhash = nmeaTypeHash("TAM");
    static const NmeaLayout Layout;

    MsgTAM() = default;
    explicit MsgTAM(bool updateModeOn);

    int updateModeOn = NMEA_NA_INT;
};
