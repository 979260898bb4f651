/*
 * Describes ALR for the shared field codec: five fields, each decoded and written as plain text
 * with no conversion. Values such as an empty time or the alarm number 001 therefore pass through
 * unchanged. The value constructor also takes the talker identifier from the parser.
 */
#include "msgalr.h"

#include "nmeaparser.h"

namespace {
// The alarm number stays text so that its zero padding reaches the bridge as it was set.
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgALR, timeOfAlarm, Text, Text),      NMEA_FIELD(MsgALR, uniqueAlarmNumber, Text, Text),
    NMEA_FIELD(MsgALR, alarmCondition, Text, Text),   NMEA_FIELD(MsgALR, alarmAcknowledgeState, Text, Text),
    NMEA_FIELD(MsgALR, alarmDescription, Text, Text),
};
// Exactly five fields are accepted, and all five table rows are decoded.
const CountRule RULES[] = {{5, 5, false}};
const NmeaSample SAMPLES[] = {
    {"active_unacknowledged", "$VDALR,083015.00,001,A,V,STW above limit*3C\r\n", 1, true,
     "timeOfAlarm=083015.00;uniqueAlarmNumber=001;alarmCondition=A;alarmAcknowledgeState=V;"
     "alarmDescription=STW above limit"},
    {"no_time_normal_acknowledged", "$IIALR,,003,V,A,Sensor link lost*65\r\n", 1, true,
     "timeOfAlarm=;uniqueAlarmNumber=003;alarmCondition=V;alarmAcknowledgeState=A;"
     "alarmDescription=Sensor link lost"},
};
} // namespace

const NmeaLayout MsgALR::Layout = {"MsgALR", "ALR", AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS),
                                   RULES, std::size(RULES), SAMPLES, std::size(SAMPLES), false};

MsgALR::MsgALR(const QString& timeOfAlarm_, const QString& uniqueAlarmNumber_, const QString& alarmCondition_,
               const QString& alarmAcknowledgeState_, const QString& alarmDescription_)
    : timeOfAlarm(timeOfAlarm_), uniqueAlarmNumber(uniqueAlarmNumber_), alarmCondition(alarmCondition_),
      alarmAcknowledgeState(alarmAcknowledgeState_), alarmDescription(alarmDescription_)
{
    // The default constructor leaves m_talker_id unset, so only messages built from values get the
    // parser's talker.
    m_talker_id = NmeaParser::getSourceTalker();
}
