// RCF: the unit's identity and network configuration, reported to displays.
// $PTRVRCF,136,SL,12345,10,0,0,5,001EC0123456,VD0001,VD0002,1.0.14,4,5678,2.1*6B
//          |   |  |     |        |            |      |      |      | |    sensor firmware version
//          |   |  |     |        |            |      |      |      | sensor serial number
//          |   |  |     |        |            |      |      |      group number
//          |   |  |     |        |            |      |      software version
//          |   |  |     |        |            |      destination SFI
//          |   |  |     |        |            SFI
//          |   |  |     |        MAC address
//          |   |  |     IP address, one octet per field
//          |   |  serial number
//          |   unit name
//          system type
// The unit only writes it: a received one is left undecoded.
#pragma once

#include "nmeamessage.h"

class MsgRCF : public NmeaSentence<MsgRCF>
{
public:
    static constexpr unsigned long RCFhash = nmeaTypeHash("RCF");
    static const NmeaLayout Layout;

    MsgRCF() = default;
    MsgRCF(unsigned char systemType, const QString& systemName, const QString& serialNo, const QString& ip,
           const QString& mac, const QString& sfi, const QString& destSfi, unsigned char group,
           const QString& firmwareVer, const QString& rv2_serNo, const QString& rv2_firmwVer);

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
