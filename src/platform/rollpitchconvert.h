// Roll and pitch (radians) from the sensor's three tilt accelerations.
#pragma once

#include <QPointF>

class RollPitchConvert
{
public:
    // Returns roll as x and pitch as y, both between -pi/2 and pi/2.
    static QPointF CalculateRollPitch(float a, float b, float c);
};
