// 01: the averaged speed, in hundredths.
// $PTRV01,+1234*02
//         speed average, hundredths (12.34), written with its sign
#pragma once

#include "nmeamessage.h"

class MsgDiroSpeed : public NmeaSentence<MsgDiroSpeed>
{
public:
    static constexpr unsigned long Diro01hash = nmeaTypeHash("01");
    static const NmeaLayout Layout;

    MsgDiroSpeed() = default;
    explicit MsgDiroSpeed(float speedAverage);

    float speedAverage = NMEA_NA_FLOAT;
    float speedAverageWithDecimal = NMEA_NA_FLOAT; // speedAverage / 100

protected:
    bool afterDecode(NmeaFields fields) override;

private:
    void deriveWithDecimal();
};
