/*
 * Describes ARC for the shared codec: five fields that name the refused alert by mnemonic,
 * identifier and instance, plus the refused command. The identifier row is zero padded to three
 * digits, so "007" decodes to 7 and 240 needs no padding.
 */
#include "msgarc.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgARC, releaseTime, Text, Text),
    NMEA_FIELD(MsgARC, manufacturerMnemonicCode, Text, Text),
    NMEA_FIELD(MsgARC, alertIdentifier, Number, ZeroPadded, 3),
    NMEA_FIELD(MsgARC, alertInstance, Number, Int),
    NMEA_FIELD(MsgARC, refusedAlertCommand, Text, Text),
};
// Exactly five fields are accepted and all are decoded; an empty mnemonic or time stays an empty
// string.
const CountRule RULES[] = {{5, 5, false}};
const NmeaSample SAMPLES[] = {
    {"standard_alert_without_mnemonic", "$IIARC,083020.00,,007,1,A*1C\r\n", 1, true,
     "releaseTime=083020.00;manufacturerMnemonicCode=;alertIdentifier=7;alertInstance=1;"
     "refusedAlertCommand=A"},
    {"units_own_alert_with_mnemonic", "$VDARC,120000,TRV,007,1,A*7A\r\n", 1, true,
     "releaseTime=120000;manufacturerMnemonicCode=TRV;alertIdentifier=7;alertInstance=1;refusedAlertCommand="
     "A"},
    {"mnemonic_no_time", "$IIARC,,TRV,240,12,S*4A\r\n", 1, true,
     "releaseTime=;manufacturerMnemonicCode=TRV;alertIdentifier=240;alertInstance=12;refusedAlertCommand=S"},
};
} // namespace

const NmeaLayout MsgARC::Layout = {
    "MsgARC",         "ARC",   AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),   false};

MsgARC::MsgARC(const QString& releaseTime_, const QString& manufacturerMnemonicCode_,
               unsigned int alertIdentifier_, unsigned int alertInstance_,
               const QString& refusedAlertCommand_)
    : releaseTime(releaseTime_), manufacturerMnemonicCode(manufacturerMnemonicCode_),
      alertIdentifier(alertIdentifier_), alertInstance(alertInstance_),
      refusedAlertCommand(refusedAlertCommand_)
{
    // Only the value constructor takes the parser's talker.
    m_talker_id = NmeaParser::getSourceTalker();
}
