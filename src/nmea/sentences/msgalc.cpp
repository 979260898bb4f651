#include "msgalc.h"

QString MsgSingleALC::getEntryBuffer() const
{
    return manufacturerMnemonicCode + QLatin1Char(',') + QString::number(alertIdendtifyer) + QLatin1Char(',') +
           QString::number(alertInstance) + QLatin1Char(',') + QString::number(revisionCounter);
}

const NmeaLayout MsgALC::Layout = {"MsgALC", "ALC", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};

MsgALC::MsgALC() = default;

void MsgALC::addSentence(const MsgSingleALC& entry)
{
    sentenceList.append(entry);
    ++totalNumberOfSentences;
}
