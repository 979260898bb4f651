#include "msgalc.h"

#include "nmeaparser.h"

QString MsgSingleALC::getEntryBuffer() const
{
    return manufacturerMnemonicCode + QLatin1Char(',') + QString::number(alertIdendtifyer) +
           QLatin1Char(',') + QString::number(alertInstance) + QLatin1Char(',') +
           QString::number(revisionCounter);
}

namespace {
// Neither member reads a field: received lists are not taken apart.
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgALC, totalNumberOfSentences, None, Int),
    NMEA_FIELD(MsgALC, sentenceList, None, None),
};
// The only form whose received text is also what the class writes back.
const NmeaSample SAMPLES[] = {
    {"empty_list", "$VDALC,1,1,0,0*5C\r\n", 1, true, "totalNumberOfSentences=0;sentenceList=[]"},
};
} // namespace

const NmeaLayout MsgALC::Layout = {
    "MsgALC", "ALC",   AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS), nullptr,
    0,        SAMPLES, std::size(SAMPLES),   false};

MsgALC::MsgALC()
{
    m_talker_id = NmeaParser::getSourceTalker();
}

void MsgALC::addSentence(const MsgSingleALC& entry)
{
    sentenceList.append(entry);
    ++totalNumberOfSentences;
}

QString MsgALC::getMsgBuffer()
{
    return addCrcToMsgBuffer(formatBody());
}

// A received list carries nothing the unit acts on: it is left undecoded, and is not
// counted as a malformed sentence either.
bool MsgALC::decodeFields(NmeaFields)
{
    return false;
}

QList<MsgALC*> MsgALC::splitList(const QList<MsgSingleALC>& entries, int sequentialIdentifier)
{
    QList<MsgALC*> parts;
    parts.append(new MsgALC());
    for (const MsgSingleALC& entry : entries) {
        MsgALC* last = parts.last();
        last->addSentence(entry);
        // The header's numbers may grow by a digit once the count is known, so each part is
        // measured with a two-digit count of parts.
        last->sentencesInList = 10;
        last->sentenceNumber = 10;
        if (last->totalNumberOfSentences > 1 && last->getMsgBuffer().size() > MaxSentenceLength) {
            last->sentenceList.removeLast();
            --last->totalNumberOfSentences;
            auto* next = new MsgALC();
            next->addSentence(entry);
            parts.append(next);
        }
    }
    const int count = static_cast<int>(parts.size());
    for (int i = 0; i < count; ++i) {
        parts[i]->sentencesInList = count;
        parts[i]->sentenceNumber = i + 1;
        parts[i]->sequentialMessageIdentifier = count > 1 ? sequentialIdentifier : 0;
    }
    return parts;
}

void MsgALC::encodeFields(QString& out)
{
    out.append(QStringLiteral(",%1,%2,%3")
                   .arg(sentencesInList)
                   .arg(sentenceNumber)
                   .arg(sequentialMessageIdentifier));
    NmeaMessage::encodeFields(out);
    for (const MsgSingleALC& entry : sentenceList) {
        out.append(QLatin1Char(','));
        out.append(entry.getEntryBuffer());
    }
}
