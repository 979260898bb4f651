// ARC: a command to one alert was refused.
// $VDARC,120000,TRV,007,1,A*7A
//        |         | |   | refused alert command (A, Q, O, S)
//        |         | |   alert instance
//        |         | alert identifier, three digits
//        |         manufacturer mnemonic code, three letters (empty for standard alerts)
//        release time, UTC hhmmss.ss
#pragma once

#include "nmeamessage.h"

class MsgARC : public NmeaSentence<MsgARC>
{
public:
    static constexpr unsigned long ARChash = nmeaTypeHash("ARC");
    static const NmeaLayout Layout;

    MsgARC() = default;
    MsgARC(const QString& releaseTime, const QString& manufacturerMnemonicCode, unsigned int alertIdentifier,
           unsigned int alertInstance, const QString& refusedAlertCommand);

    QString releaseTime;
    QString manufacturerMnemonicCode;
    unsigned int alertIdentifier = NMEA_NA_UINT;
    unsigned int alertInstance = NMEA_NA_UINT;
    QString refusedAlertCommand;
};
