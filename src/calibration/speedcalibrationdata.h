// The speed calibration: one point per speed zone from one of four sources (default,
// manual, sea test, automatic), the curve through the points in use that turns measured STW
// and SOG into true speed (and back), the mounting-angle error the points imply, and the
// grading of the calibration that the displays show. Kept in "Speed_calibration_config"
// and "used_calibration_points".
#pragma once

#include "calibrationcurve.h"
#include "recommendedangles.h"
#include "speedcalibrationpoint.h"
#include "speedcalibrationpointset.h"

#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class MsgICM;

// Lives in the main thread: the sensor model, the calibration dialogue and the setup's
// signals all reach it there.
class SpeedCalibrationData : public QObject
{
    Q_OBJECT
public:
    enum PointSource
    {
        DEFAULT_POINTS = 0,
        MANUAL_POINTS = 1,
        SEA_TEST_POINTS = 2,
        AUTO_POINTS = 3,
    };
    static constexpr int numberOfPoints = 5;
    static constexpr int numberOfSets = 4;
    // Set -1 in a query means the source the zone uses.
    static constexpr int CurrentlyUsedSet = -1;
    static constexpr float NoValue = CalibrationCurve::NoValue;
    // What the zones are cut from when the setup gives no usable maximum speed.
    static constexpr float FactoryMaxSpeed = 22.0f;
    static constexpr const char* PointsFileName = "Speed_calibration_config";
    static constexpr const char* UsedPointsFileName = "used_calibration_points";

    // What the calibration reads from the vessel setup, handed in by the wiring.
    struct Environment
    {
        // Knots; a value that is not a positive number gives FactoryMaxSpeed.
        std::function<float()> vesselMaxSpeed;
        // "SOG + STW", "SOG Only" or "SAT LOG".
        std::function<QString()> outputParams;
    };

    // The process-wide instance, built on first use with the environment set before.
    static SpeedCalibrationData* getInstance();
    // Also handed to the process-wide instance when it exists.
    static void setEnvironment(Environment environment);
    // Drops the process-wide instance so the next getInstance() reads the files again.
    static void resetInstance();

    // Reads both files (or installs and writes the factory values) and the recommended angles.
    explicit SpeedCalibrationData(Environment environment = {}, QObject* parent = nullptr);
    ~SpeedCalibrationData() override;

    // The curve through the points in use; knots in, knots out. Never a non-finite value:
    // an input that is not a number gives NoValue.
    float getCalbratedStw(float measured) const { return m_curve.calibratedStw(measured); }
    float getCalibratedSog(float measured) const { return m_curve.calibratedSog(measured); }
    float getMeasuredStw(float real) const { return m_curve.measuredStw(real); }
    float getMeasuredSog(float real) const { return m_curve.measuredSog(real); }

    SpeedCalibrationPoint getCalibrationPoint(int zone, int set) const;
    QList<SpeedCalibrationPoint> getCalibrationPoints(int set) const;
    int getNumberOfPoints() const { return numberOfPoints; }
    // Radians; 0 for a zone or set that does not exist.
    float getMountingError(int zone, int set) const;

    // Stores the point at its zone in the set's list and writes the points file. False (and
    // nothing changed) for a zone or set that does not exist or a value that is not a number
    // (or is the no-value marker).
    bool setCalibrationPoint(const SpeedCalibrationPoint& point, int set);
    // The calibration-point command as values: stores the point, adjusts the default points,
    // marks calibration data received and the point accepted.
    bool setCalibrationPointFromValues(int zone, int set, float realSpeed, float measuredStw,
                                       float measuredSog, float mountingErrorRad, bool isSet, bool sogValid);
    // Command 21; refused whole when it is not a complete, in-range command 21.
    bool setCalibrationPointFromMsg(const MsgICM& command);
    // Command 21 for one point; set -1 takes the zone's source. Null for a zone or set that
    // does not exist.
    std::unique_ptr<MsgICM> getCalibrationPointMsg(int zone, int set) const;

    int getCurrentlyUsedPoint(int zone) const;
    // Stores the zone's source and writes "used_calibration_points".
    bool setCurrentlyUsedPoint(int zone, int set);
    // Command 24: stores the five sources, adjusts the default points and writes the file;
    // refused whole when it is not a complete, in-range command 24.
    bool setCurrentlyUsedPoints(const MsgICM& command);
    // Command 24 with the five sources in use.
    std::unique_ptr<MsgICM> getCurrentlyUsedPoints() const;

    // 1 to 5: the smallest n with n x (maximum speed / 5) >= speed.
    int getZoneNumber(float speed) const;
    // How many zones use the source.
    int getSetPointNumber(int set) const;
    int getSeaTestPointNumber() const { return getSetPointNumber(SEA_TEST_POINTS); }

    // Means over the set points of that source, NoValue when none is set.
    float getAutocalibrationAngleDeg() const;
    float getAutocalibrationAngleRad() const;
    float getSeaTestAngleDeg() const;
    float getSeaTestAngleRad() const;
    // The automatic angle when there is one, else the sea-test angle.
    float getRecommendedAngleDeg() const;
    float getRecommendedAngleRad() const;
    RecommendedAngles& getRecommendedAngles() { return m_recommendedAngles; }

    // More than two zones calibrated: enough to trust the water current.
    bool allowWaterCurrentCalculation() const;

    void evaluateCalibrationStatus();
    QString getCalibrationStatus() const;
    QString getStatusReason() const;
    QString getCalibrationSuggestion() const;
    int getCalibrationStatusIndex() const { return clibrationStatusIndex; }
    int getStatusReasonIndex() const { return statusReasonIndex; }
    int getCalibrationSuggestionIndex() const { return clibrationSuggestionIndex; }

    int getPointAcceptedStatus() const { return pointAcceptedStatus; }
    void setPointAcceptedStatus(int value);
    bool getCalibrationDataReceived() const { return calibrationDataReceived; }
    QString getSystemType() const { return systemType; }

    // Every zone back to the default source, every other point a not-set copy of its
    // zone's default point; both files written.
    void clearAllCalibrationData();
    // The default points from the maximum speed: true speed = measured STW = measured SOG
    // at the middle of each zone.
    void setDefaultPointValues();
    void adjustDefaultPointValues();
    // True when both files were read and consistent; otherwise the factory values are in place.
    bool ReadConfiguration();
    bool WriteConfiguration() const;
    float getVesselMaxSpeed() const;

signals:
    void sigSendAllCalibData();
    void sigPointAcceptedStatusChanged();

public slots:
    // A new maximum speed cuts new zones: every calibration is discarded.
    void slotMaxVesselSpeedChanged();

private:
    void getManSeaAutoDefaulValues();
    void fillRecommendedAnglesFromSeaTest();
    bool writePoints() const;
    bool writeUsedPoints() const;
    // Rebuilds the curve after any change to the points or sources in use.
    void refreshCurve();
    static bool validZone(int zone) { return zone >= 0 && zone < numberOfPoints; }
    static bool validSet(int set) { return set >= 0 && set < numberOfSets; }
    std::array<int, numberOfPoints> sources() const;
    std::array<CalibrationCurve::Point, numberOfPoints> curvePoints(int set) const;
    std::array<CalibrationCurve::Point, numberOfPoints> pointsInUse() const;
    float meanMountingErrorDeg(int set) const;
    void refuse(const QString& what, const QString& reason) const;

    Environment m_environment;
    bool calibrationDataReceived = false;
    int clibrationStatusIndex = 0;
    int statusReasonIndex = 0;
    int clibrationSuggestionIndex = 0;
    int pointAcceptedStatus = 0;
    QString systemType;
    RecommendedAngles m_recommendedAngles;
    // Source, then zone.
    QList<QList<SpeedCalibrationPoint>> calibrationPoints;
    QList<SpeedCalibrationPointSet> currentlyInUse;
    CalibrationCurve m_curve;
};
