/*
 * Builds the proprietary RCF report of the unit's identity and network settings. FIELDS lists the
 * members in declaration order and Row indexes it, while encodeFields walks WRITE_ORDER instead,
 * which puts the firmware before the group and splits the IP address into one field per octet.
 * decodeFields takes nothing from a received report.
 */
#include "msgrcf.h"

namespace {
// Each Row value is a position in FIELDS, so the enumerators must stay in the same order as the
// table entries.
enum Row
{
    SYSTEM_TYPE,
    SYSTEM_NAME,
    SERIAL_NO,
    IP,
    MAC,
    SFI,
    DEST_SFI,
    GROUP,
    FIRMWARE,
    RV2_SERIAL,
    RV2_FIRMWARE
};
// Every row has None as its decode kind and only a write format.
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgRCF, systemType, None, Int),
    NMEA_FIELD(MsgRCF, systemName, None, Text),
    NMEA_FIELD(MsgRCF, serialNo, None, Text),
    NMEA_FIELD(MsgRCF, ip, None, Text),
    NMEA_FIELD(MsgRCF, mac, None, Text),
    NMEA_FIELD(MsgRCF, sfi, None, Text),
    NMEA_FIELD(MsgRCF, destSfi, None, Text),
    NMEA_FIELD(MsgRCF, group, None, Int),
    NMEA_FIELD(MsgRCF, firmwareVer, None, Text),
    NMEA_FIELD(MsgRCF, rv2_serNo, None, Text),
    NMEA_FIELD(MsgRCF, rv2_firmwVer, None, Text),
};
// The displays read the software version ahead of the group number.
const Row WRITE_ORDER[] = {SYSTEM_TYPE, SYSTEM_NAME, SERIAL_NO, IP,         MAC,         SFI,
                           DEST_SFI,    FIRMWARE,    GROUP,     RV2_SERIAL, RV2_FIRMWARE};
const NmeaSample SAMPLES[] = {
    {"received_report_is_not_decoded",
     "$PTRVRCF,136,SL,12345,10,0,0,5,001EC0123456,VD0001,VD0002,1.0.14,4,5678,2.1*6B\r\n", 1, false,
     "systemType=null;systemName=;ip=;group=null;rv2_firmwVer="},
};
} // namespace

const NmeaLayout MsgRCF::Layout = {"MsgRCF", "RCF", AddressStyle::Proprietary, nullptr, FIELDS,
                                   std::size(FIELDS), nullptr, 0, SAMPLES, std::size(SAMPLES), false};

MsgRCF::MsgRCF(unsigned char systemType_, const QString& systemName_, const QString& serialNo_,
               const QString& ip_, const QString& mac_, const QString& sfi_, const QString& destSfi_,
               unsigned char group_, const QString& firmwareVer_, const QString& rv2_serNo_,
               const QString& rv2_firmwVer_)
    : systemType(systemType_), systemName(systemName_), serialNo(serialNo_), ip(ip_), mac(mac_), sfi(sfi_),
      destSfi(destSfi_), group(group_), firmwareVer(firmwareVer_), rv2_serNo(rv2_serNo_),
      rv2_firmwVer(rv2_firmwVer_)
{
}

// A report from another unit carries nothing this unit acts on; it is not a format error.
bool MsgRCF::decodeFields(NmeaFields)
{
    // With false, no member is set from the received text, so the members keep their defaults: the
    // sample expects systemType=null and an empty systemName.
    return false;
}

void MsgRCF::encodeFields(QString& out)
{
    // Each field is written after its own comma, including the first.
    for (Row row : WRITE_ORDER) {
        out.append(QLatin1Char(','));
        if (row == IP)
            out.append(QString(ip).replace(QLatin1Char('.'), QLatin1Char(',')));
        else
            encodeField(FIELDS[row], out);
    }
}
