// One sensor data set turned into ship's speeds, depths, temperature, tilt, current and
// distance: beam angle corrected for temperature and tilt, Doppler speeds made horizontal and
// smoothed, rotated into ship axes, calibrated, and resolved into resultants and courses.
// Units: knots, metres, degrees Celsius, radians, nautical miles, ms since the epoch.
#pragma once

#include "averagingtype.h"
#include "bottomlostcheck.h"
#include "speedcalibrationsource.h"
#include "varfloat.h"

#include <QObject>
#include <array>
#include <cmath>

class GPS_Input;
class GpsMovementDetection;
class NmeaMessage;
class SystemSetup;

// Lives in the main thread (the sentence path, the time-out tick and the GPS slot).
class RV2DataModel : public QObject
{
    Q_OBJECT
public:
    static constexpr float TMP_FIXED_OFFSET = -5.0f;
    static constexpr float STW_DEPTH_LIMIT = 10.0f;
    static constexpr float LOW_SPEED_CORRECTION_LIMIT_STW = 0.2f;
    static constexpr float LOW_SPEED_CORRECTION_LIMIT_SOG = 0.1f;
    static constexpr float MAX_DIRECTION_CHANGE = 0.17453292f;
    static constexpr std::array<float, 7> f_BeamAngle = {27.12f, 28.24f, 29.54f, 30.55f,
                                                         31.51f, 32.40f, 33.48f};
    // checkSpeedAveraging's "no GPS speed given".
    static constexpr float NO_GPS_SPEED = -131313.0f;
    // A calibrated speed at or above the vessel's maximum plus this is not believed.
    static constexpr float MAX_SPEED_MARGIN = 5.0f;
    static constexpr float AFT_WATER_SPEED_LIMIT = 20.0f;
    static constexpr float WATER_CURRENT_MIN_SPEED = 0.1f;
    // Longest gap a distance increment covers (see updateDistances).
    static constexpr quint64 MAX_DISTANCE_GAP_MS = 60000;
    static constexpr int BottomWindow = 10;
    static constexpr int BottomAllowedMisses = 2;

    // The setup is read for the vessel, the installation calibration, the simulation and the
    // averaging mode; the GPS input for the SOG replacement (null: the process-wide one).
    explicit RV2DataModel(SystemSetup* setup, GPS_Input* gps = nullptr, QObject* parent = nullptr);
    ~RV2DataModel() override;

    // One DAT sentence (either data set); nothing in "SAT LOG" mode. The caller keeps it.
    void handleDat_4_msg(NmeaMessage* dat, quint64 timeStamp);

    void setStwLongRawValid(bool valid) { stwLongRawValid = valid; }
    void setStwTraRawValid(bool valid) { stwTraRawValid = valid; }
    void setSogLongRawValid(bool valid) { sogLongRawValid = valid; }
    void setSogTraRawValid(bool valid) { sogTraRawValid = valid; }
    bool getStwLongRawValid() const { return stwLongRawValid; }
    bool getStwTraRawValid() const { return stwTraRawValid; }
    bool getSogLongRawValid() const { return sogLongRawValid; }
    bool getSogTraRawValid() const { return sogTraRawValid; }
    quint64 getTimestamp() const { return timestamp; }
    void setTimestamp(quint64 ts) { timestamp = ts; }
    bool getStwRawTraReplaced() const { return stwRawTraReplaced; }
    void setStwRawTraReplaced(bool replaced) { stwRawTraReplaced = replaced; }
    float getBeamAngleWithTempCorrection() const { return beamAngleWithTempCorrection; }

    // Speed over ground from the GPS input (ts 0: the model's time stamp).
    void replaceSogWithGps(quint64 timeStamp);
    // Transverse speeds at the stern for a rate of turn in degrees per minute.
    void calculateStwAft(float rot);
    void calculateSogAft(float rot);
    void calculateAft(float rot);
    // The water current against the given ground components; cleared unless useGround and
    // both calibrations allow it.
    void calculateWaterCurrent(float groundLong, float groundTra, bool useGround);

    // Chooses the averaging mode from a speed, or from a GPS speed when one is given
    // (NO_GPS_SPEED: none), and applies its periods.
    void checkSpeedAveraging(float speed, float gpsSpeed);

    void setSpeedAveragingPeriod();
    // Depth and temperature always use 10 s; the arguments are kept for the callers.
    void setDepthAveragingPeriod(int seconds);
    void setTiltAveragingPeriod(int seconds);
    void setTempAveragingPeriod(int seconds);
    void setBoatTiltAveragingPeriod(int seconds);
    void setOutputFrom(UseOutputFrom mode);
    // Null means no calibration (identity). The source must outlive the model.
    void setSpeedCalibrationData(SpeedCalibrationSource* calibration);
    void setMinRawDepth(float depth) { checkButtom.setMinRawDepth(depth); }
    void setMaxRawDepth(float depth) { checkButtom.setMaxRawDepth(depth); }

    void turnAveragingOn();
    void turnAveragingOff();
    bool isAveragingOn() const { return m_averagingOn; }
    // Every value invalid at once (the sensor went silent).
    void invalidateData();

    GpsMovementDetection* getGPS_movement_detector() { return m_GPS_movement_detector; }
    // All fifty values, in declaration order.
    const QList<varFloat*>& allValues() const { return m_values; }

    // Rate limit of a course: the change wrapped into -pi..pi and clamped to
    // +-MAX_DIRECTION_CHANGE, added to the previous course (not wrapped again).
    static float limitAngleChange(float previous, float next);
    // Beam angle (degrees) for a water temperature; 18 degrees outside -8..50.
    static double beamAngleDegrees(float temperature);
    // 1.03 x + 0.4: the sensor's vertical depth fit.
    static float fitDepth(float depth) { return 1.03f * depth + 0.4f; }
    // Depth below the transducer (before draft) for a slant depth along a beam at `angle`.
    static float verticalDepth(float slant, float angle) { return fitDepth(slant * std::cos(angle)); }
    // Horizontal speed for a Doppler reading along a beam at `angle` from the vertical.
    static float horizontalSpeed(float raw, float angle) { return (raw / 2.0f) / std::sin(angle); }

signals:
    void sigIncreaseTimeCounter();

public slots:
    void increaseTimeCounter() { emit sigIncreaseTimeCounter(); }
    // "SAT LOG" only: speeds over ground straight from the GPS input.
    void handleGPS_Input();
    void slotOutputParametersChanged();

private:
    void getDataFromDat_4(const NmeaMessage* dat, quint64 ts);
    void updateCalculations();
    void updateTemperatureAndBeamAngle();
    void updateTilt();
    void limitLowSpeeds();
    void updateDepths();
    void updateSpeeds();
    void updateSensorAxes();
    void updateShipAxes();
    void updateCourses();
    void calibrateResultants();
    void updateCalibratedComponents();
    void updateDistances();
    // Feeds a smoothed speed; in moving-average mode an implausible value is dropped.
    void feedSpeed(varFloat& avg, float v);
    void feedDepth(varFloat& avg, float v);
    float sternCorrection(float rot) const;
    bool isOutputMode(const char* mode) const;

    SystemSetup* m_setup;
    GPS_Input* m_gps;

public:
    GpsMovementDetection* m_GPS_movement_detector;
    bool m_averagingOn = true;
    int dockingAveragingPeriod = 1;
    int prevSpeedAveragingPeriod = 0;
    int prevDepthAveragingPeriod = 0;
    int prevTiltAveragingPeriod = 0;
    int prevTempAveragingPeriod = 0;
    bool sensorSimulationOn = false;
    float stwLongRaw = 0.0f;
    float stwTraRaw = 0.0f;
    bool stwRawTraReplaced = false;
    float sogLongRaw = 0.0f;
    float sogTraRaw = 0.0f;
    bool stwLongRawValid = false;
    bool stwTraRawValid = false;
    bool sogLongRawValid = false;
    bool sogTraRawValid = false;
    float depthFwdRaw = 0.0f;
    float depthSideRaw = 0.0f;
    float accX_Raw = 0.0f;
    float accY_Raw = 0.0f;
    float accZ_Raw = 0.0f;
    float temperatureRaw = 0.0f;
    quint64 timestamp = 0;
    BottomLostCheck checkButtom;
    varFloat stwLongAvg, stwTraAvg, sogLongAvg, sogTraAvg;
    varFloat depthFwdAvg, depthSideAvg;
    varFloat accX_Avg, accY_Avg, accZ_Avg;
    varFloat temperatureAvg;
    varFloat temperatureWithOffset;
    float beamAngleWithTempCorrection = 0.0f;
    varFloat tilt_X_sensor, tilt_Y_sensor, tilt_Z_sensor;
    varFloat tilt_X_boat, tilt_Y_boat, tilt_Z_boat;
    varFloat tilt_X_boat_averaged, tilt_Y_boat_averaged, tilt_Z_boat_averaged;
    float beamAngleResultant_Long = 0.0f;
    float beamAngleResultant_Tra = 0.0f;
    varFloat stwLongSensor, stwTraSensor, sogLongSensor, sogTraSensor;
    varFloat depthFwd, depthSide;
    varFloat stwLongBoatNoCallib, stwTraBoatNoCallib, sogLongBoatNoCallib, sogTraBoatNoCallib;
    varFloat stwResBoatNoCallib, sogResBoatNoCallib;
    varFloat ctwResSensor, cogResSensor;
    varFloat ctwResBoat, cogResBoat;
    SpeedCalibrationSource* speedCalib;
    varFloat stwResBoatCallibrated, sogResBoatCallibrated;
    varFloat stwLongBoatCallibrated, stwTraBoatCallibrated, sogLongBoatCallibrated, sogTraBoatCallibrated;
    varFloat stwTraAftCallibrated, sogTraAftCallibrated;
    varFloat wcLong, wcTra, wcRes, wcCourse;
    varFloat deltaWaterDistanceTraveled, deltaGroundDistanceTraveled;

private:
    IdentitySpeedCalibration m_identityCalibration;
    QList<varFloat*> m_values;
    QList<varFloat*> m_averaged;
    // The last direction of the current, kept across the per-sentence clearing so a weak
    // current keeps it and a strong one turns from it at the limited rate.
    float m_lastWcCourse = 0.0f;
    bool m_lastWcCourseValid = false;
};
