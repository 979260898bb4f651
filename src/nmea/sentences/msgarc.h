// ARC: a command to one alert was refused; the mnemonic is held as a number here.
// $IIARC,083020.00,,007,1,A*1C
//        |         | |   | refused alert command (A, Q, O, S)
//        |         | |   alert instance
//        |         | alert identifier, three digits
//        |         manufacturer mnemonic code (empty for standard alerts)
//        release time, UTC hhmmss.ss
#pragma once

#include "nmeamessage.h"

class MsgARC : public NmeaSentence<MsgARC>
{
public:
    static constexpr unsigned long ARChash = nmeaTypeHash("ARC");
    static const NmeaLayout Layout;

    MsgARC() = default;
    MsgARC(const QString& releaseTime, int manufacturerMnemonicCode, unsigned int alertIdentifier,
           unsigned int alertInstance, const QString& refusedAlertCommand);

    QString releaseTime;
    int manufacturerMnemonicCode = NMEA_NA_INT;
    unsigned int alertIdentifier = NMEA_NA_UINT;
    unsigned int alertInstance = NMEA_NA_UINT;
    QString refusedAlertCommand;
};
