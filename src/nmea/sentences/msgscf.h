// SCF: new network settings for the unit from the service software.
// $PTRVSCF,SPEEDLOG,192,168,1,20,VD0001,0001,4*45
//          |        |   |   | |  |      |    group number (1 = first IEC 61162-450 group)
//          |        |   |   | |  |      local number of the unit's SFI
//          |        |   |   | |  |      (the unit becomes "VD" + this number)
//          |        |   |   | |  SFI, not used by the unit
//          |        IP address, one octet per field
//          unit name
#pragma once

#include "nmeamessage.h"

class MsgSCF : public NmeaSentence<MsgSCF>
{
public:
    static constexpr unsigned long SCFhash = nmeaTypeHash("SCF");
    static const NmeaLayout Layout;

    MsgSCF() = default;

    // The unit only receives this sentence: an object that was not received has no text.
    QString getMsgBuffer() override;

    QString systemName;
    QString ip;
    QString sfi;
    QString destSfi;
    unsigned char group = NMEA_NA_UINT8;

protected:
    bool decodeFields(NmeaFields fields) override;
};
