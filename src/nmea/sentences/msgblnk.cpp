/*
 * Reads the proprietary BLNK ping report and skips its unused middle field by decoding the ping
 * state in afterDecode.
 */
#include "msgblnk.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgBLNK, systemID, Number, Int),
    NMEA_FIELD(MsgBLNK, pingOnOff, Choice, Text, 0, "ON|OFF"),
};
// PING_ROW indexes FIELDS and PING_FIELD indexes the received fields; they differ because the
// table has no row for the unused field.
constexpr int PING_ROW = 1;
constexpr int PING_FIELD = 2;
// The ping state is the third field; afterDecode takes it past the unused second one.
const CountRule RULES[] = {{3, 1, false}};
const NmeaSample SAMPLES[] = {
    {"pinging_on", "$PTRVBLNK,4,1,ON*23\r\n", 1, false, "systemID=4;pingOnOff=ON"},
    {"pinging_off", "$PTRVBLNK,4,0,OFF*6C\r\n", 1, false, "systemID=4;pingOnOff=OFF"},
};
} // namespace

const NmeaLayout MsgBLNK::Layout = {
    "MsgBLNK",        "BLNK",  AddressStyle::Proprietary, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),        false};

MsgBLNK::MsgBLNK(int systemID_, const QString& pingOnOff_) : systemID(systemID_), pingOnOff(pingOnOff_) {}

bool MsgBLNK::afterDecode(NmeaFields fields)
{
    // A ping state that decodeField rejects fails the whole sentence.
    return decodeField(FIELDS[PING_ROW], fields[PING_FIELD]) ? true : fail();
}
