/*
 * Keeps the installation calibration record through SetupOwner and derives radian and
 * effective-offset values from the stored degrees. Single setters write one field, setCalibration
 * writes all of them together, and a reset restores defaults while keeping the stop-on-GPS flag.
 */
#include "calibration.h"

#include "resetlevel.h"

#include <numbers>

namespace {
// Number checks for the float fields; the two flags have no entry here.
const SetupValueCheck::FieldRule Rules[] = {
    {"instalationAngle", &SetupValueCheck::checkNumber},
    {"STW_offsetAngle", &SetupValueCheck::checkNumber},
    {"pitch", &SetupValueCheck::checkNumber},
    {"roll", &SetupValueCheck::checkNumber},
    {"realTemp1", &SetupValueCheck::checkNumber},
    {"measuredTemp1", &SetupValueCheck::checkNumber},
    {"realTemp2", &SetupValueCheck::checkNumber},
    {"measuredTemp2", &SetupValueCheck::checkNumber},
    {"satLogAngleOffsetDegrees", &SetupValueCheck::checkNumber},
};

// Degrees to radians in float; for example, 90 gives about 1.5708.
float toRad(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}
} // namespace

calibration::calibration() : SetupOwner(FileName, true, true, Rules)
{
    // Read at construction, so the getters return stored values from the start.
    readSetup();
}

float calibration::getInstalationAngleRad() const
{
    return toRad(getInstalationAngle());
}

float calibration::getSTW_offsetAngleDeg() const
{
    // With the offset on at 12.5 this gives 12.5, whatever the mounting angle. With it off and a
    // mounting angle of 30, it gives 30.
    return getIs_STW_offsetOn() ? getSTW_offsetAngle() : getInstalationAngle();
}

float calibration::getSTW_offsetAngleRad() const
{
    return toRad(getSTW_offsetAngleDeg());
}

float calibration::getPitchOffsetRad() const
{
    return toRad(getPitch());
}

float calibration::getRollOffsetRad() const
{
    return toRad(getRoll());
}

bool calibration::allowWcCalculation() const
{
    // Exact comparison: only a value equal to zero (including -0.0) blocks the calculation, while
    // 0.01 does not.
    if (getInstalationAngle() == 0.0f)
        return false;
    return !(getIs_STW_offsetOn() && getSTW_offsetAngle() == 0.0f);
}

bool calibration::setInstalationAngle(float value)
{
    return setField("instalationAngle", value);
}

bool calibration::setSTW_offsetAngle(float value)
{
    return setField("STW_offsetAngle", value);
}

bool calibration::setIs_STW_offsetOn(bool value)
{
    return setField("is_STW_offsetOn", value);
}

bool calibration::setPitch(float value)
{
    return setField("pitch", value);
}

bool calibration::setRoll(float value)
{
    return setField("roll", value);
}

bool calibration::setRealTemp1(float value)
{
    return setField("realTemp1", value);
}

bool calibration::setMeasuredTemp1(float value)
{
    return setField("measuredTemp1", value);
}

bool calibration::setRealTemp2(float value)
{
    return setField("realTemp2", value);
}

bool calibration::setMeasuredTemp2(float value)
{
    return setField("measuredTemp2", value);
}

bool calibration::setSatLogAngleOffsetDegrees(float value)
{
    return setField("satLogAngleOffsetDegrees", value);
}

bool calibration::setStopOnGPS(bool value)
{
    return setField("stopOnGPS", value);
}

bool calibration::setCalibration(float instalationAngle, float STW_offsetAngle, bool is_STW_offsetOn,
                                 float pitch, float roll, float realTemp1, float measuredTemp1,
                                 float realTemp2, float measuredTemp2, float satLogAngleOffsetDegrees,
                                 int stopOnGPS)
{
    // Stored as one set, so a refused field leaves the whole record unchanged. A stopOnGPS of 2 or
    // -1 counts as true.
    return setFields({{"instalationAngle", instalationAngle},
                      {"STW_offsetAngle", STW_offsetAngle},
                      {"is_STW_offsetOn", is_STW_offsetOn},
                      {"pitch", pitch},
                      {"roll", roll},
                      {"realTemp1", realTemp1},
                      {"measuredTemp1", measuredTemp1},
                      {"realTemp2", realTemp2},
                      {"measuredTemp2", measuredTemp2},
                      {"satLogAngleOffsetDegrees", satLogAngleOffsetDegrees},
                      {"stopOnGPS", stopOnGPS != 0}},
                     true);
}

bool calibration::getDefaults()
{
    // A default record with the current stop-on-GPS flag copied in, so a reset keeps that setting.
    calibration_s defaults;
    defaults.setStopOnGPS(getStopOnGPS());
    m_record = defaults;
    return writeSetup();
}

bool calibration::resetToDefault(int level)
{
    // An unknown level is refused through SetupValueCheck::refuse, and its result is returned.
    if (!ResetLevel::isKnown(level))
        return SetupValueCheck::refuse(getFileName(), "reset level", level);
    // A known level that does not reset the installation succeeds without touching the record.
    if (!ResetLevel::resetsInstallation(level))
        return true;
    return getDefaults();
}

void calibration::applyReadFailureDefaults()
{
    // The write result is dropped: after a failed read the record holds the defaults even if they
    // could not be saved.
    getDefaults();
}
