/*
 * Reads the proprietary SCF network-settings sentence. The address is spread over four fields, so
 * decodeFields reads every field by position itself and joins the octets; only the group goes
 * through the table's decoder. getMsgBuffer returns the stored message text.
 */
#include "msgscf.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgSCF, systemName, Text, None),
    // Joined from the four octet fields by decodeFields.
    NMEA_FIELD(MsgSCF, ip, None, None),
    NMEA_FIELD(MsgSCF, sfi, Text, None),
    NMEA_FIELD(MsgSCF, destSfi, Text, None),
    NMEA_FIELD(MsgSCF, group, Number, None),
};
// Data fields: 0 the name, 1 to 4 the address octets, 5 the SFI, 6 the destination SFI, 7 the group.
constexpr int IP_OCTETS = 4;
// This is the group's row in FIELDS; in the sentence, the group is data field 7.
constexpr int GROUP_ROW = 4;
const CountRule RULES[] = {{8, 8, false}};
const NmeaSample SAMPLES[] = {
    {"address_in_four_fields", "$PTRVSCF,SPEEDLOG,192,168,1,20,VD0001,0001,4*45\r\n", 1, false,
     "systemName=SPEEDLOG;ip=192.168.1.20;sfi=VD0001;destSfi=0001;group=4"},
};
} // namespace

const NmeaLayout MsgSCF::Layout = {"MsgSCF", "SCF", AddressStyle::Proprietary, nullptr, FIELDS,
                                   std::size(FIELDS), RULES, std::size(RULES), SAMPLES, std::size(SAMPLES),
                                   false};

QString MsgSCF::getMsgBuffer()
{
    return m_message;
}

bool MsgSCF::decodeFields(NmeaFields fields)
{
    if (matchRule(fields.count) == nullptr)
        return fail();
    systemName = fields[0].toString();
    QStringList octets;
    for (int i = 1; i <= IP_OCTETS; ++i)
        octets.append(fields[i].toString());
    ip = octets.join(QLatin1Char('.'));
    sfi = fields[5].toString();
    destSfi = fields[6].toString();
    // A group that fails to decode fails the whole sentence, after the other members have already
    // been assigned.
    return decodeField(FIELDS[GROUP_ROW], fields[7]) ? true : fail();
}
