// TST: test and simulation command to the sensor; the sensor echoes the keyword.
// $PTRVTST,4,3,+05.0,1,1110*78
//          | | |     | outputs enabled: four 0/1 flags
//          | | |     format to return
//          | | required (simulated) speed, kn: sign, two digits, one decimal
//          | test type (0 to 3: scanned or fixed injection, off or on)
//          system identifier
// $PTRVTST,4,2*55                  short form: speed 0, no format, outputs "0000"
#pragma once

#include "nmeamessage.h"

class MsgTST : public NmeaSentence<MsgTST>
{
public:
    static constexpr unsigned long TSThash = nmeaTypeHash("TST");
    static const NmeaLayout Layout;

    MsgTST() = default;
    MsgTST(int systemID, int onOff, float requiredSpeed, const QString& formatToReturn,
           const QString& outputsEnabled);

    int systemID = NMEA_NA_INT;
    int onOff = NMEA_NA_INT;
    float requiredSpeed = NMEA_NA_FLOAT;
    QString formatToReturn;
    QString outputsEnabled;

protected:
    bool afterDecode(NmeaFields fields) override;
    void encodeFields(QString& out) override;
};
