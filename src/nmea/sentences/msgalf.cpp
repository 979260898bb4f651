/*
 * Maps ALF sentences onto MsgALF through the shared field table, with one exception: the
 * thirteenth field goes to alertText when the sentence number is 1 and to alertDescription
 * otherwise. The base machinery decodes and writes the table rows before that field. afterDecode
 * then stores field 12 through lastField, and encodeFields appends it after the base output.
 * Because lastField reads sentenceNumber, that member must already hold its value whenever the
 * text is read or written.
 */
#include "msgalf.h"

#include "nmeaparser.h"

namespace {
// The last data field is one of the two texts, chosen by the sentence number; neither
// text row reads or writes a field by itself.
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgALF, totalNumberOfSentences, Number, Int),
    NMEA_FIELD(MsgALF, sentenceNumber, Number, Int),
    NMEA_FIELD(MsgALF, sequentialMessageIdentifier, Number, Int),
    NMEA_FIELD(MsgALF, timeOfLastChange, Text, Text),
    NMEA_FIELD(MsgALF, alertCategory, Text, Text),
    NMEA_FIELD(MsgALF, alertPriority, Text, Text),
    NMEA_FIELD(MsgALF, alertState, Text, Text),
    NMEA_FIELD(MsgALF, manufacturerMnemonicCode, Text, Text),
    NMEA_FIELD(MsgALF, alertIdentifier, Number, ZeroPadded, 3),
    NMEA_FIELD(MsgALF, alertInstance, Number, Int),
    NMEA_FIELD(MsgALF, revisionCounter, Number, Int),
    NMEA_FIELD(MsgALF, escalationCounter, Number, Int),
    NMEA_FIELD(MsgALF, alertText, None, None),
    NMEA_FIELD(MsgALF, alertDescription, None, None),
};
// Thirteen fields are accepted while only the first twelve table rows are decoded; the two text
// rows are left to afterDecode and encodeFields.
const CountRule RULES[] = {{13, 12, false}};
const NmeaSample SAMPLES[] = {
    {"first_sentence_carries_alert_text", "$VDALF,1,1,0,083015.00,B,W,A,TRV,007,1,3,0,STW high*1B\r\n", 1,
     true,
     "totalNumberOfSentences=1;sentenceNumber=1;sequentialMessageIdentifier=0;timeOfLastChange=083015.00;"
     "alertCategory=B;alertPriority=W;alertState=A;manufacturerMnemonicCode=TRV;alertIdentifier=7;"
     "alertInstance=1;revisionCounter=3;escalationCounter=0;alertText=STW high;alertDescription="},
    {"second_sentence_carries_description", "$VDALF,2,2,1,,,,,TRV,007,1,3,,STW above set limit*39\r\n", 1,
     true,
     "totalNumberOfSentences=2;sentenceNumber=2;sequentialMessageIdentifier=1;timeOfLastChange=;"
     "alertCategory=;alertState=;alertIdentifier=7;escalationCounter=null;alertText=;"
     "alertDescription=STW above set limit"},
    {"empty_identifier_and_counters", "$VDALF,1,1,9,,,,,,,,,,*4C\r\n", 1, true,
     "sentenceNumber=1;sequentialMessageIdentifier=9;alertIdentifier=null;alertInstance=null;"
     "revisionCounter=null;escalationCounter=null;alertText="},
};
} // namespace

const NmeaLayout MsgALF::Layout = {"MsgALF", "ALF", AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS),
                                   RULES, std::size(RULES), SAMPLES, std::size(SAMPLES), false};

MsgALF::MsgALF(int totalNumberOfSentences_, int sentenceNumber_, int sequentialMessageIdentifier_,
               const QString& timeOfLastChange_, const QString& alertCategory_, const QString& alertPriority_,
               const QString& alertState_, const QString& manufacturerMnemonicCode_,
               unsigned int alertIdentifier_, unsigned int alertInstance_, int revisionCounter_,
               int escalationCounter_, const QString& text)
    : totalNumberOfSentences(totalNumberOfSentences_), sentenceNumber(sentenceNumber_),
      sequentialMessageIdentifier(sequentialMessageIdentifier_), timeOfLastChange(timeOfLastChange_),
      alertCategory(alertCategory_), alertPriority(alertPriority_), alertState(alertState_),
      manufacturerMnemonicCode(manufacturerMnemonicCode_), alertIdentifier(alertIdentifier_),
      alertInstance(alertInstance_), revisionCounter(revisionCounter_), escalationCounter(escalationCounter_)
{
    // Only the value constructor takes the talker from the parser; the default constructor does
    // not set m_talker_id.
    m_talker_id = NmeaParser::getSourceTalker();
    // This runs after the initialiser list, so sentenceNumber is already set when it picks the
    // member: sentence number 2 with the text "STW above set limit" fills alertDescription.
    lastField() = text;
}

QString& MsgALF::lastField()
{
    // Any number other than 1 selects the description, including an empty field left at
    // NMEA_NA_INT.
    return sentenceNumber == 1 ? alertText : alertDescription;
}

bool MsgALF::afterDecode(NmeaFields fields)
{
    // Field 12 is the last data field. By now the table has decoded sentenceNumber from field 1,
    // and that value decides where the text lands.
    lastField() = fields[12].toString();
    return true;
}

void MsgALF::encodeFields(QString& out)
{
    NmeaMessage::encodeFields(out);
    // The base writes the table rows, and then the comma and the chosen text follow, so the other
    // text member is never written.
    out.append(QLatin1Char(','));
    out.append(lastField());
}
