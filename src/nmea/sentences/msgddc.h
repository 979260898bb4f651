// DDC: display dimming control, received from the bridge's dimming master.
// $ECDDC,N,20,N,R*15
//        | |  | status flag: R status report, C configuration command
//        | |  colour palette preset: D day, K dusk, N night, O backlighting off
//        | brightness, percent 0 to 99
//        display dimming preset: D day, K dusk, N night, O backlighting off
#pragma once

#include "nmeamessage.h"

class MsgDDC : public NmeaSentence<MsgDDC>
{
public:
    static constexpr unsigned long DDChash = nmeaTypeHash("DDC");
    static const NmeaLayout Layout;

    MsgDDC() = default;
    MsgDDC(const QString& dispDimmPreset_, unsigned char brightnes_, const QString& coulorPalette_,
           const QString& statusFlag_);

    QString dispDimmPreset;
    int brightnes = NMEA_NA_INT;
    QString coulorPalette;
    QString statusFlag;

protected:
    bool decodeFields(NmeaFields fields) override;
};
