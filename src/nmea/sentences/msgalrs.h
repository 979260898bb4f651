// ALRS: the unit's alert lines for the display units, three texts with their states.
// $PTRVALRS,0,STW HIGH,2,SENSOR OK,0,,0*6E
//           | |        | |         | | status of line three
//           | |        | |         | line three
//           | |        | |         status of line two
//           | |        | line two
//           | |        status of line one
//           | line one
//           simulator type
#pragma once

#include "nmeamessage.h"

class MsgALRS : public NmeaSentence<MsgALRS>
{
public:
    static constexpr unsigned long ALRShash = nmeaTypeHash("ALRS");
    static const NmeaLayout Layout;

    MsgALRS() = default;
    MsgALRS(int nSimulatorType, const QString& lineOne, int statusLineOne, const QString& lineTwo,
            int statusLineTwo, const QString& lineThree, int statusLineThree);

    int nSimulatorType = NMEA_NA_INT;
    QString lineOne;
    int statusLineOne = NMEA_NA_INT;
    QString lineTwo;
    int statusLineTwo = NMEA_NA_INT;
    QString lineThree;
    int statusLineThree = NMEA_NA_INT;
};
