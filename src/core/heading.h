// Picks the heading source by priority: gyro, satellite compass, magnetic compass (HDT/HDG
// before THS for true heading).
#pragma once

class SystemVariables;
class varFloat;

class Heading
{
public:
    // The first valid source; when none is valid, the (invalid) gyro value.
    static varFloat* getHeadingTrue(SystemVariables& vars);
    static varFloat* getHeadingTrue();
    static varFloat* getHeadingMagnetic(SystemVariables& vars);
    static varFloat* getHeadingMagnetic();
};
