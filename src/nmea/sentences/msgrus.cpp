/*
 * Describes the proprietary RUS firmware-upgrade report: report type, value and message text. This
 * unit writes the report but does not decode it from received text.
 */
#include "msgrus.h"

namespace {
// All three rows have None as their decode kind and are only written.
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgRUS, reportType, None, Int),
    NMEA_FIELD(MsgRUS, reportValue, None, Int),
    NMEA_FIELD(MsgRUS, reportmessage, None, Text),
};
const NmeaSample SAMPLES[] = {
    {"erase_failed", "$PTRVRUS,2,0,Can not erase sensor*15\r\n", 1, true,
     "reportType=2;reportValue=0;reportmessage=Can not erase sensor"},
    {"finished", "$PTRVRUS,0,100,SUCESS*79\r\n", 1, true,
     "reportType=0;reportValue=100;reportmessage=SUCESS"},
};
} // namespace

const NmeaLayout MsgRUS::Layout = {"MsgRUS", "RUS", AddressStyle::Proprietary, nullptr, FIELDS,
                                   std::size(FIELDS), nullptr, 0, SAMPLES, std::size(SAMPLES), false};

// The values go out in this order, for example 2, 0 and "Can not erase sensor" in the erase_failed
// sample.
MsgRUS::MsgRUS(unsigned int reportType_, unsigned int reportValue_, const QString& reportmessage_)
    : reportType(reportType_), reportValue(reportValue_), reportmessage(reportmessage_)
{
}

// Only this unit writes the report; a received one is not a format error.
bool MsgRUS::decodeFields(NmeaFields)
{
    // Nothing is read from the fields, whatever their count.
    return false;
}
