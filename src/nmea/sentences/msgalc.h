// ALC: the list of active alerts, one entry of four fields per alert instance.
// $VDALC,1,1,0,2,TRV,001,1,3,TRV,002,1,1*hh
//        | | | | '---entry------'  '---entry---'
//        | | | number of entries
//        | | sequential message identifier
//        | sentence number
//        total number of sentences
#pragma once

#include "nmeamessage.h"

#include <QList>

class MsgSingleALC
{
public:
    MsgSingleALC() = default;
    MsgSingleALC(const QString& mnemonic, int identifier, int instance, int revision)
        : manufacturerMnemonicCode(mnemonic), alertIdendtifyer(identifier), alertInstance(instance),
          revisionCounter(revision)
    {
    }
    QString getEntryBuffer() const;

    QString manufacturerMnemonicCode;
    int alertIdendtifyer = 0;
    int alertInstance = 0;
    int revisionCounter = 0;
};

class MsgALC : public NmeaSentence<MsgALC>
{
public:
    static constexpr unsigned long ALChash = nmeaTypeHash("ALC");
    static const NmeaLayout Layout;
    MsgALC();
    void addSentence(const MsgSingleALC& entry);

    int totalNumberOfSentences = 0;
    QList<MsgSingleALC> sentenceList;
};
