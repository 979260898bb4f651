/*
 * Tables for the proprietary ERRORCODE sentence: two unsigned integer fields, a count rule for two
 * fields, and two samples.
 */
#include "msgerrorcode.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgERRORCODE, errorCode, Number, Int),
    NMEA_FIELD(MsgERRORCODE, errorCount, Number, Int),
};
const CountRule RULES[] = {{2, 2, false}};
// An empty count field decodes to null. That is the NMEA_NA_UINT marker, which the default
// constructor also leaves in both members.
const NmeaSample SAMPLES[] = {
    {"format_errors", "$PTRVERRORCODE,76,12*57\r\n", 1, true, "errorCode=76;errorCount=12"},
    {"count_not_available", "$PTRVERRORCODE,78,*5A\r\n", 1, true, "errorCode=78;errorCount=null"},
};
} // namespace

const NmeaLayout MsgERRORCODE::Layout = {"MsgERRORCODE", "ERRORCODE", AddressStyle::Proprietary, nullptr,
                                         FIELDS, std::size(FIELDS), RULES, std::size(RULES), SAMPLES,
                                         std::size(SAMPLES), false};

MsgERRORCODE::MsgERRORCODE(unsigned int errorCode_, unsigned int errorCount_)
    : errorCode(errorCode_), errorCount(errorCount_)
{
}
