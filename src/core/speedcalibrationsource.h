// What the sensor data model asks of the speed calibration: calibrated STW and SOG for a
// measured speed, and whether the calibration is good enough to derive a water current.
// The speed calibration data implements it (or an adapter does); until one is handed in the
// model uses the identity below.
#pragma once

class SpeedCalibrationSource
{
public:
    virtual ~SpeedCalibrationSource() = default;
    virtual float getCalbratedStw(float measured) = 0;
    virtual float getCalibratedSog(float measured) = 0;
    virtual bool allowWaterCurrentCalculation() = 0;
};

// No calibration: measured speeds pass unchanged. The water current is allowed, so that the
// installation calibration alone decides until real calibration data are connected.
class IdentitySpeedCalibration final : public SpeedCalibrationSource
{
public:
    float getCalbratedStw(float measured) override { return measured; }
    float getCalibratedSog(float measured) override { return measured; }
    bool allowWaterCurrentCalculation() override { return true; }
};
