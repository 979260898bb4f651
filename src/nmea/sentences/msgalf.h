// ALF: one alert in the bridge alert management format; an alert takes one or two
// sentences, the first carrying the alert text and the second its description.
// $VDALF,1,1,0,083015.00,B,W,A,TRV,007,1,3,0,STW high*1B
//        | | | |         | | | |   |   | | | alert text (sentence 1) or description (sentence 2)
//        | | | |         | | | |   |   | | escalation counter
//        | | | |         | | | |   |   | revision counter
//        | | | |         | | | |   |   alert instance
//        | | | |         | | | |   alert identifier, three digits
//        | | | |         | | | manufacturer mnemonic code
//        | | | |         | | alert state (A, S, N, O, U, V)
//        | | | |         | alert priority (E, A, W, C)
//        | | | |         alert category (A, B, C)
//        | | | time of last change, UTC hhmmss.ss
//        | | sequential message identifier
//        | sentence number
//        total number of sentences
#pragma once

#include "nmeamessage.h"

class MsgALF : public NmeaSentence<MsgALF>
{
public:
    static constexpr unsigned long ALFhash = nmeaTypeHash("ALF");
    static const NmeaLayout Layout;

    MsgALF() = default;
    // `text` becomes the alert text in sentence 1 and the description in any other.
    MsgALF(int totalNumberOfSentences, int sentenceNumber, int sequentialMessageIdentifier,
           const QString& timeOfLastChange, const QString& alertCategory, const QString& alertPriority,
           const QString& alertState, const QString& manufacturerMnemonicCode, unsigned int alertIdentifier,
           unsigned int alertInstance, int revisionCounter, int escalationCounter, const QString& text);

    int totalNumberOfSentences = NMEA_NA_INT;
    int sentenceNumber = NMEA_NA_INT;
    int sequentialMessageIdentifier = NMEA_NA_INT;
    QString timeOfLastChange;
    QString alertCategory;
    QString alertPriority;
    QString alertState;
    QString manufacturerMnemonicCode;
    unsigned int alertIdentifier = NMEA_NA_UINT;
    unsigned int alertInstance = NMEA_NA_UINT;
    int revisionCounter = NMEA_NA_INT;
    int escalationCounter = NMEA_NA_INT;
    QString alertText;
    QString alertDescription;

protected:
    bool afterDecode(NmeaFields fields) override;
    void encodeFields(QString& out) override;

private:
    QString& lastField();
};
