/*
 * Gives ACK its layout for the shared sentence code: one integer field, accepted counts of one to
 * one, and two samples.
 */
#include "msgack.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgACK, uniqueAlarmNumber, Number, Int),
};
const CountRule RULES[] = {{1, 1, false}};
const NmeaSample SAMPLES[] = {
    {"plain_number", "$IIACK,1*54\r\n", 1, true, "uniqueAlarmNumber=1"},
    // Displays pad the number as ALR wrote it; the value is what counts.
    {"zero_padded_number", "$IIACK,012*56\r\n", 1, false, "uniqueAlarmNumber=12"},
};
} // namespace

const NmeaLayout MsgACK::Layout = {"MsgACK", "ACK", AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS),
                                   RULES, std::size(RULES), SAMPLES, std::size(SAMPLES), false};

MsgACK::MsgACK(int uniqueAlarmNumber_) : uniqueAlarmNumber(uniqueAlarmNumber_)
{
    // Only this constructor stamps the configured source talker, for ACKs the unit sends.
    m_talker_id = NmeaParser::getSourceTalker();
}
