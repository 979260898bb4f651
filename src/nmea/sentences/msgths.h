// THS: true heading with its mode.
// $HETHS,123.4,A*29
//        |     mode: A autonomous, E estimated, M manual, S simulator, V not valid
//        heading, degrees true
#pragma once

#include "nmeamessage.h"

class MsgTHS : public NmeaSentence<MsgTHS>
{
public:
    static constexpr unsigned long THShash = nmeaTypeHash("THS");
    static const NmeaLayout Layout;

    MsgTHS() = default;
    MsgTHS(float headingDegrees_, const QString& modeIndicator_);

    float headingDegrees = NMEA_NA_FLOAT;
    QString modeIndicator;
};
