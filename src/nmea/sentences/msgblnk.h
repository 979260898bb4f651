// BLNK: the sensor reports whether it is pinging.
// $PTRVBLNK,4,1,ON*23                  as received
//           | | ping state: ON or OFF
//           | not used
//           system identifier
// $PTRVBLNK,4,ON*3E                    as written: the unused field is left out
#pragma once

#include "nmeamessage.h"

class MsgBLNK : public NmeaSentence<MsgBLNK>
{
public:
    static constexpr unsigned long BLNKhash = nmeaTypeHash("BLNK");
    static const NmeaLayout Layout;

    MsgBLNK() = default;
    MsgBLNK(int systemID, const QString& pingOnOff);

    int systemID = NMEA_NA_INT;
    QString pingOnOff;

protected:
    bool afterDecode(NmeaFields fields) override;
};
