// ALC: the list of active alerts, one entry of four fields per alert instance. A list too long
// for one sentence of 82 characters goes out as several, linked by the sequential identifier.
// $VDALC,1,1,0,2,TRV,1,1,3,TRV,2,1,1*5F
//        | | | | '--entry--' '--entry--' mnemonic, identifier, instance, revision counter
//        | | | number of entries in this sentence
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
    {}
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

    // The list as sentences of at most MaxSentenceLength characters each, in order; one
    // sentence (1,1,0) when it fits, else every part carries `sequentialIdentifier`. The
    // caller owns them.
    static QList<MsgALC*> splitList(const QList<MsgSingleALC>& entries, int sequentialIdentifier);
    static constexpr int MaxSentenceLength = 82;

    // Formats every time: the list is filled after construction and has no received form.
    QString getMsgBuffer() override;

    // Despite its name, the number of entries in sentenceList.
    int totalNumberOfSentences = 0;
    QList<MsgSingleALC> sentenceList;
    // The header of one part of a list: a single sentence is 1, 1, 0.
    int sentencesInList = 1;
    int sentenceNumber = 1;
    int sequentialMessageIdentifier = 0;

protected:
    bool decodeFields(NmeaFields fields) override;
    void encodeFields(QString& out) override;
};
