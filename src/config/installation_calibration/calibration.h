// Owner of the installation calibration ("calibration_coeff"): how the sensor is mounted
// (angles, pitch, roll), the two-point temperature correction and the satellite-log offset.
#pragma once

#include "calibration_s.h"
#include "setupowner.h"

// Lives in the main thread as a member of the system setup.
class calibration : public SetupOwner<calibration_s>
{
public:
    static constexpr const char* FileName = "calibration_coeff";

    // Command 25: angles in hundredths of a degree (mounting and offset angles a full turn
    // either way, pitch and roll at most a right angle), temperatures in hundredths of a degree
    // Celsius within what sea water and the sensor see (-10 to 50). Position 1 is sent as the
    // STW offset angle in effect (getSTW_offsetAngleDeg).
    static constexpr int PosStwOffsetAngle = 1;
    static constexpr CommandField SetupCommand[] = {
        commandScaled(0, "instalationAngle", 100, -180.0, 180.0),
        commandScaled(1, "STW_offsetAngle", 100, -180.0, 180.0),
        commandFlag(2, "is_STW_offsetOn"),
        commandScaled(3, "pitch", 100, -90.0, 90.0),
        commandScaled(4, "roll", 100, -90.0, 90.0),
        commandScaled(5, "realTemp1", 100, -10.0, 50.0),
        commandScaled(6, "measuredTemp1", 100, -10.0, 50.0),
        commandScaled(7, "realTemp2", 100, -10.0, 50.0),
        commandScaled(8, "measuredTemp2", 100, -10.0, 50.0),
        commandScaled(9, "satLogAngleOffsetDegrees", 100, -180.0, 180.0),
        commandFlag(10, "stopOnGPS"),
    };

    // Reads the file (defaults at first start).
    calibration();

    float getInstalationAngle() const { return m_record.getInstalationAngle(); }
    float getSTW_offsetAngle() const { return m_record.getSTW_offsetAngle(); }
    bool getIs_STW_offsetOn() const { return m_record.getIs_STW_offsetOn(); }
    float getPitch() const { return m_record.getPitch(); }
    float getRoll() const { return m_record.getRoll(); }
    float getRealTemp1() const { return m_record.getRealTemp1(); }
    float getMeasuredTemp1() const { return m_record.getMeasuredTemp1(); }
    float getRealTemp2() const { return m_record.getRealTemp2(); }
    float getMeasuredTemp2() const { return m_record.getMeasuredTemp2(); }
    float getSatLogAngleOffsetDegrees() const { return m_record.getSatLogAngleOffsetDegrees(); }
    bool getStopOnGPS() const { return m_record.getStopOnGPS(); }

    float getInstalationAngleDeg() const { return getInstalationAngle(); }
    float getInstalationAngleRad() const;
    // The STW offset angle when it is switched on, the mounting angle otherwise.
    float getSTW_offsetAngleDeg() const;
    float getSTW_offsetAngleRad() const;
    float getPitchOffsetDeg() const { return getPitch(); }
    float getPitchOffsetRad() const;
    float getRollOffsetDeg() const { return getRoll(); }
    float getRollOffsetRad() const;
    // Water current needs a known mounting: false with a zero mounting angle, or with the STW
    // offset switched on at a zero offset angle.
    bool allowWcCalculation() const;

    // Each setter checks (a finite number, not the missing-value marker), stores and writes
    // at once; false when refused (record unchanged, logged) or not saved.
    bool setInstalationAngle(float value);
    bool setSTW_offsetAngle(float value);
    bool setIs_STW_offsetOn(bool value);
    bool setPitch(float value);
    bool setRoll(float value);
    bool setRealTemp1(float value);
    bool setMeasuredTemp1(float value);
    bool setRealTemp2(float value);
    bool setMeasuredTemp2(float value);
    bool setSatLogAngleOffsetDegrees(float value);
    bool setStopOnGPS(bool value);

    // The installation calibration command's values in its order (stop-on-GPS non-zero
    // meaning true): all checked, then all stored (received flag set, one write) or none.
    bool setCalibration(float instalationAngle, float STW_offsetAngle, bool is_STW_offsetOn, float pitch,
                        float roll, float realTemp1, float measuredTemp1, float realTemp2,
                        float measuredTemp2, float satLogAngleOffsetDegrees, int stopOnGPS);

    // Every field but stopOnGPS, which keeps its value.
    bool getDefaults();
    // What a reset of that level does to this record: levels 1, 2 and 7 give the defaults.
    bool resetToDefault(int level);

protected:
    void applyReadFailureDefaults() override;
};
