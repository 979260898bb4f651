/*
 * Builds the two-part CFGR answer for writing only: decodeFields refuses every received sentence,
 * and there are no count rules. Each part is an ordered list of Row values that index FIELDS.
 * encodeFields walks the list chosen by msgPartIndex and writes each row through encodeField,
 * except the IP address, which is split into one field per octet. Both value constructors delegate
 * to the default one, so the type key is set before the fields.
 */
#include "msgcfgr.h"

#include <span>

namespace {
// Each enumerator is the index of the FIELDS row of the same name, so the two lists must keep the
// same order.
enum Row
{
    PART,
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
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgCFGR, msgPartIndex, None, Int),
    NMEA_FIELD(MsgCFGR, systemType, None, Int),
    NMEA_FIELD(MsgCFGR, systemName, None, Text),
    NMEA_FIELD(MsgCFGR, serialNo, None, Text),
    NMEA_FIELD(MsgCFGR, ip, None, Text),
    NMEA_FIELD(MsgCFGR, mac, None, Text),
    NMEA_FIELD(MsgCFGR, sfi, None, Text),
    NMEA_FIELD(MsgCFGR, destSfi, None, Text),
    NMEA_FIELD(MsgCFGR, group, None, Int),
    NMEA_FIELD(MsgCFGR, firmwareVer, None, Text),
    NMEA_FIELD(MsgCFGR, rv2_serNo, None, Text),
    NMEA_FIELD(MsgCFGR, rv2_firmwVer, None, Text),
};
// These arrays give the wire order per part; part 1 writes the firmware version straight after the
// serial number, although its row comes later in FIELDS.
const Row PART_1[] = {PART, SYSTEM_TYPE, SYSTEM_NAME, SERIAL_NO, FIRMWARE, RV2_SERIAL, RV2_FIRMWARE};
const Row PART_2[] = {PART, IP, MAC, SFI, DEST_SFI, GROUP};
const NmeaSample SAMPLES[] = {
    {"part_1_identity", "$PTRVCFGR,1,136,SPEEDLOG,12345,1.0.14.5,5678,2.1*35\r\n", 1, true,
     "msgPartIndex=1;systemType=136;systemName=SPEEDLOG;serialNo=12345;firmwareVer=1.0.14.5;rv2_serNo=5678;"
     "rv2_firmwVer=2.1"},
    {"part_2_network", "$PTRVCFGR,2,192,168,1,20,255.255.255.0,0001,,4*21\r\n", 1, true,
     "msgPartIndex=2;ip=192.168.1.20;mac=255.255.255.0;sfi=0001;destSfi=;group=4"},
};
} // namespace

const NmeaLayout MsgCFGR::Layout = {"MsgCFGR", "CFGR", AddressStyle::Proprietary, nullptr, FIELDS,
                                    std::size(FIELDS), nullptr, 0, SAMPLES, std::size(SAMPLES), false};

MsgCFGR::MsgCFGR()
{
    m_message_type_hash = CFGRhash;
}

MsgCFGR::MsgCFGR(unsigned char systemType_, const QString& systemName_, const QString& serialNo_,
                 const QString& firmwareVer_, const QString& rv2_serNo_, const QString& rv2_firmwVer_)
    : MsgCFGR()
{
    msgPartIndex = 1;
    systemType = systemType_;
    systemName = systemName_;
    serialNo = serialNo_;
    firmwareVer = firmwareVer_;
    rv2_serNo = rv2_serNo_;
    rv2_firmwVer = rv2_firmwVer_;
}

MsgCFGR::MsgCFGR(const QString& ip_, const QString& mac_, const QString& sfi_, const QString& destSfi_,
                 unsigned char group_)
    : MsgCFGR()
{
    msgPartIndex = 2;
    ip = ip_;
    mac = mac_;
    sfi = sfi_;
    destSfi = destSfi_;
    group = group_;
}

// Only this unit writes the sentence; a received one is not a format error.
bool MsgCFGR::decodeFields(NmeaFields)
{
    return false;
}

// A part number other than 1 or 2 has no fields of its own: only the number is written.
void MsgCFGR::encodeFields(QString& out)
{
    // Part 1 is the default list. It is replaced for part 2 and cut down to the part number for
    // any other value, including the NA default.
    std::span<const Row> rows(PART_1, std::size(PART_1));
    if (msgPartIndex == 2)
        rows = std::span<const Row>(PART_2, std::size(PART_2));
    else if (msgPartIndex != 1)
        rows = rows.first(1);
    for (Row row : rows) {
        out.append(QLatin1Char(','));
        if (row == IP)
            out.append(QString(ip).replace(QLatin1Char('.'), QLatin1Char(',')));
        else
            encodeField(FIELDS[row], out);
    }
}
