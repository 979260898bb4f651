/*
 * Resolves true and magnetic heading by walking a fixed priority list of source variables and
 * returning the first one marked valid; the overloads without arguments use the SystemVariables
 * singleton.
 */
#include "heading.h"

#include "systemvariables.h"

namespace {

varFloat* firstValid(std::initializer_list<varFloat*> sources)
{
    for (varFloat* v : sources) {
        if (v->getValidity())
            return v;
    }
    // With no valid source, the first entry of the list comes back, so callers must still check
    // getValidity on the result.
    return *sources.begin();
}

} // namespace

varFloat* Heading::getHeadingTrue(SystemVariables& vars)
{
    return firstValid({vars.headingTrue_Gyro, vars.headingTrue_SatLog, vars.headingTrue_MagCompass,
                       vars.headingTrue_Gyro_THS, vars.headingTrue_SatLog_THS,
                       vars.headingTrue_MagCompass_THS});
}

varFloat* Heading::getHeadingTrue()
{
    return getHeadingTrue(*SystemVariables::getInstance());
}

varFloat* Heading::getHeadingMagnetic(SystemVariables& vars)
{
    return firstValid(
        {vars.headingMagnetic_Gyro, vars.headingMagnetic_SatLog, vars.headingMagnetic_MagCompass});
}

varFloat* Heading::getHeadingMagnetic()
{
    return getHeadingMagnetic(*SystemVariables::getInstance());
}
