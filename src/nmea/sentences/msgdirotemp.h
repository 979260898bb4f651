// 06: the water temperature, in tenths of a degree Celsius.
// $PTRV06,-25*00
//         temperature, tenths of a degree Celsius (-2.5), written with its sign
#pragma once

#include "nmeamessage.h"

class MsgDiroTemp : public NmeaSentence<MsgDiroTemp>
{
public:
    static constexpr unsigned long Diro06hash = nmeaTypeHash("06");
    static const NmeaLayout Layout;

    MsgDiroTemp() = default;
    explicit MsgDiroTemp(float tempereture);

    float tempereture = NMEA_NA_FLOAT;
    float temperatureWithDecimal = NMEA_NA_FLOAT; // tempereture / 10

protected:
    bool afterDecode(NmeaFields fields) override;

private:
    void deriveWithDecimal();
};
