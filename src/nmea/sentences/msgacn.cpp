/*
 * Gives ACN its layout for the shared sentence code: six fields, a rule accepting exactly six, and
 * two samples, plus a value constructor for ACNs the unit sends.
 */
#include "msgacn.h"

#include "nmeaparser.h"

namespace {
// The identifier is a ZeroPadded number of width 3: the sample's 007 decodes to 7.
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgACN, timeOfAlert, Text, Text),
    NMEA_FIELD(MsgACN, manufacturerMnemonicCode, Text, Text),
    NMEA_FIELD(MsgACN, alertIdentifier, Number, ZeroPadded, 3),
    NMEA_FIELD(MsgACN, alertInstance, Number, Int),
    NMEA_FIELD(MsgACN, alertCommand, Text, Text),
    NMEA_FIELD(MsgACN, alertStatusFlag, Text, Text),
};
const CountRule RULES[] = {{6, 6, false}};
// The second sample shows empty fields: an empty time stays an empty string, while an empty
// instance becomes the not-available value, printed as null.
const NmeaSample SAMPLES[] = {
    {"acknowledge_one_instance", "$IIACN,083020.00,TRV,007,1,A,C*3F\r\n", 1, true,
     "timeOfAlert=083020.00;manufacturerMnemonicCode=TRV;alertIdentifier=7;alertInstance=1;alertCommand=A;"
     "alertStatusFlag=C"},
    {"silence_without_instance", "$IIACN,,TRV,012,,S,C*3F\r\n", 1, true,
     "timeOfAlert=;manufacturerMnemonicCode=TRV;alertIdentifier=12;alertInstance=null;alertCommand=S;"
     "alertStatusFlag=C"},
};
} // namespace

const NmeaLayout MsgACN::Layout = {"MsgACN", "ACN", AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS),
                                   RULES, std::size(RULES), SAMPLES, std::size(SAMPLES), false};

MsgACN::MsgACN(const QString& timeOfAlert_, const QString& manufacturerMnemonicCode_,
               unsigned long alertIdentifier_, unsigned long alertInstance_, const QString& alertCommand_,
               const QString& alertStatusFlag_)
    : timeOfAlert(timeOfAlert_), manufacturerMnemonicCode(manufacturerMnemonicCode_),
      alertIdentifier(alertIdentifier_), alertInstance(alertInstance_), alertCommand(alertCommand_),
      alertStatusFlag(alertStatusFlag_)
{
    // Stamps the configured source talker; the default constructor does not.
    m_talker_id = NmeaParser::getSourceTalker();
}
