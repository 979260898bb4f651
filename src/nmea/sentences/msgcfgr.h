// CFGR: the unit's identity and network configuration for the service software, in two parts.
// $PTRVCFGR,1,136,SPEEDLOG,12345,1.0.14.5,5678,2.1*35
//           | |   |        |     |        |    sensor firmware version
//           | |   |        |     |        sensor serial number
//           | |   |        |     software version
//           | |   |        serial number
//           | |   unit name
//           | system type
//           part 1
// $PTRVCFGR,2,192,168,1,20,255.255.255.0,0001,,4*21
//           | |            |             |    |group number
//           | |            |             |    destination SFI (empty here)
//           | |            |             SFI
//           | |            MAC address field (the unit sends its netmask in it)
//           | IP address, one octet per field
//           part 2
// Only written by the unit (the answer to GCF); it carries the type key of CFG.
#pragma once

#include "nmeamessage.h"

class MsgCFGR : public NmeaSentence<MsgCFGR>
{
public:
    static constexpr unsigned long CFGRhash = nmeaTypeHash("CFG");
    static const NmeaLayout Layout;

    MsgCFGR();
    // Part 1: identity and versions.
    MsgCFGR(unsigned char systemType, const QString& systemName, const QString& serialNo,
            const QString& firmwareVer, const QString& rv2_serNo, const QString& rv2_firmwVer);
    // Part 2: network settings.
    MsgCFGR(const QString& ip, const QString& mac, const QString& sfi, const QString& destSfi,
            unsigned char group);

    unsigned char msgPartIndex = NMEA_NA_UINT8;
    unsigned char systemType = NMEA_NA_UINT8;
    QString systemName;
    QString serialNo;
    QString ip;
    QString mac;
    QString sfi;
    QString destSfi;
    unsigned char group = NMEA_NA_UINT8;
    QString firmwareVer;
    QString rv2_serNo;
    QString rv2_firmwVer;

protected:
    bool decodeFields(NmeaFields fields) override;
    void encodeFields(QString& out) override;
};
