// Which averaging period the speed filters use at the moment; chosen from the ship's speed
// and the GPS movement detector, kept by the system setup.
#pragma once

enum AveragingType
{
    NormalAvr = 1,
    LowSpeedAvr = 2,
    GPS_StillAvr = 3
};
