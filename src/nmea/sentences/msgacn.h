// ACN: a bridge display commands one alert (acknowledge, silence, take responsibility).
// $IIACN,083020.00,TRV,007,1,A,C*3F
//        |         |   |   | | alert command status flag (C command)
//        |         |   |   | alert command (A acknowledge, Q request repeat, O responsibility, S silence)
//        |         |   |   alert instance (empty: not available)
//        |         |   alert identifier, three digits
//        |         manufacturer mnemonic code
//        time, UTC hhmmss.ss
#pragma once

#include "nmeamessage.h"

class MsgACN : public NmeaSentence<MsgACN>
{
public:
    static constexpr unsigned long ACNhash = nmeaTypeHash("ACN");
    static const NmeaLayout Layout;

    MsgACN() = default;
    MsgACN(const QString& timeOfAlert, const QString& manufacturerMnemonicCode, unsigned long alertIdentifier,
           unsigned long alertInstance, const QString& alertCommand, const QString& alertStatusFlag);

    QString timeOfAlert;
    QString manufacturerMnemonicCode;
    unsigned long alertIdentifier = NMEA_NA_ULONG;
    unsigned long alertInstance = NMEA_NA_ULONG;
    QString alertCommand;
    QString alertStatusFlag;
};
