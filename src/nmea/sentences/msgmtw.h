// MTW: water temperature.
// $VDMTW,12.5,C*07
//        |    unit: C
//        water temperature, degrees Celsius
#pragma once

#include "nmeamessage.h"

class MsgMTW : public NmeaSentence<MsgMTW>
{
public:
    static constexpr unsigned long MTWhash = nmeaTypeHash("MTW");
    static const NmeaLayout Layout;

    MsgMTW() = default;
    MsgMTW(float waterTemperature_, const QString& unitOfMeasurement_);

    float waterTemperature = NMEA_NA_FLOAT;
    QString unitOfMeasurement;
};
