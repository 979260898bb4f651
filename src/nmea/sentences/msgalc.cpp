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

const NmeaLayout MsgALC::Layout = {"MsgALC", "ALC", AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS),
                                   nullptr, 0, SAMPLES, std::size(SAMPLES), false};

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

void MsgALC::encodeFields(QString& out)
{
    // The list goes out as a single sentence: total 1, sentence 1, sequence 0.
    out.append(QLatin1String(",1,1,0"));
    NmeaMessage::encodeFields(out);
    for (const MsgSingleALC& entry : sentenceList) {
        out.append(QLatin1Char(','));
        out.append(entry.getEntryBuffer());
    }
}
