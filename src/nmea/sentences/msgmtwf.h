// MTWF: the sensor's water temperature.
// $PTRVMTWF,12.5,C*53
//           |    unit: C (degrees Celsius)
//           water temperature
#pragma once

#include "nmeamessage.h"

class MsgMTWF : public NmeaSentence<MsgMTWF>
{
public:
    static constexpr unsigned long MTWFhash = nmeaTypeHash("MTWF");
    static const NmeaLayout Layout;

    MsgMTWF() = default;
    MsgMTWF(float temperature, const QString& centigrade);

    float temperature = NMEA_NA_FLOAT;
    QString centigrade;
};
