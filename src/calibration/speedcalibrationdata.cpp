/*
 * Keeps the speed calibration: a table of points per set and zone, the set each zone uses, the
 * curve built from the points in use and a status graded from them, stored in two configuration
 * files. The constructor fills every set with zero points, then reads the files or falls back to
 * factory manual and sea/auto points. It then derives the default set from the vessel's maximum
 * speed and bends it toward the calibrated zones. The methods that change points or sources
 * rebuild m_curve through refreshCurve, and the command handlers check their input through
 * CalibrationCommands and log refusals before storing anything.
 */
#include "speedcalibrationdata.h"

#include "calibrationcommands.h"
#include "logger.h"
#include "msgcommands.h"
#include "msgicm.h"
#include "serializationcontroller.h"
#include "statusmessages.h"
#include "systemconfiguration.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <numbers>

Q_LOGGING_CATEGORY(lcSpeedCalibration, "calibration.speedcalibrationdata")

namespace {
// Created by getInstance and deleted by resetInstance; the destructor also clears it, so a deleted
// object is never handed out.
SpeedCalibrationData* s_instance = nullptr;

SpeedCalibrationData::Environment& pendingEnvironment()
{
    // A function-local static, so the environment can be set before the instance exists.
    static SpeedCalibrationData::Environment environment;
    return environment;
}

QString directory()
{
    return QString::fromLatin1(SerializationController::ConfigurationDirectory);
}

// The factory points of a unit that was never calibrated (knots, per zone).
constexpr float FactoryManualSpeeds[] = {2.5f, 5.5f, 12.0f, 15.0f, 20.0f};
constexpr float FactorySeaAutoSpeeds[] = {2.5f, 5.5f, 10.0f, 15.0f, 20.0f};

// The status grading by the number of zones on sea-test points: status, reason, suggestion.
struct Grade
{
    int status;
    int reason;
    int suggestion;
};
// Indexed by the number of zones on sea-test points and clamped to the last entry, so three or
// more zones all grade {5, 3, 2}; the numbers are indexes into StatusMessages.
constexpr Grade Grades[] = {{0, 0, 0}, {2, 2, 0}, {4, 3, 1}, {5, 3, 2}};

float degToRadOrNoValue(float degrees)
{
    // The marker passes through unchanged, since FLT_MAX x pi / 180 would no longer equal it.
    if (degrees == SpeedCalibrationData::NoValue)
        return SpeedCalibrationData::NoValue;
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// A number, and not the largest float, which marks a value that is not available.
bool usable(float value)
{
    // fabs rejects the negative marker too.
    return std::isfinite(value) && std::fabs(value) != SpeedCalibrationData::NoValue;
}

bool usablePoint(const SpeedCalibrationPoint& p)
{
    // Only the four floats are checked; the flags can hold anything.
    return usable(p.getRealSpeed()) && usable(p.getMeasuredSTW()) && usable(p.getMeasuredSOG()) &&
           usable(p.getMountingErrorRad());
}
} // namespace

SpeedCalibrationData* SpeedCalibrationData::getInstance()
{
    if (!s_instance)
        s_instance = new SpeedCalibrationData(pendingEnvironment());
    return s_instance;
}

void SpeedCalibrationData::setEnvironment(Environment environment)
{
    // Kept for an instance created later, for example after resetInstance, and handed to the live
    // one at once.
    pendingEnvironment() = environment;
    if (s_instance)
        s_instance->m_environment = std::move(environment);
}

void SpeedCalibrationData::resetInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

SpeedCalibrationData::SpeedCalibrationData(Environment environment, QObject* parent)
    : QObject(parent), m_environment(std::move(environment)), systemType(SystemConfiguration::getSystemType())
{
    // Every set and zone exists before the files are read, so indexing by set and zone stays in
    // range afterwards.
    for (int set = 0; set < numberOfSets; ++set) {
        QList<SpeedCalibrationPoint> points;
        for (int zone = 0; zone < numberOfPoints; ++zone)
            points.append(SpeedCalibrationPoint(zone, 0.0f, 0.0f, 0.0f, 0.0f, false, false));
        calibrationPoints.append(points);
    }
    for (int zone = 0; zone < numberOfPoints; ++zone)
        currentlyInUse.append(SpeedCalibrationPointSet(DEFAULT_POINTS));

    // ReadConfiguration stores nothing unless both files pass every check, so on failure the
    // stored sets get the factory points and those are written.
    if (!ReadConfiguration()) {
        getManSeaAutoDefaulValues();
        WriteConfiguration();
    }
    // The default set is rebuilt from the maximum speed at each start and then moved onto the
    // calibrated zones.
    setDefaultPointValues();
    adjustDefaultPointValues();
    calibrationDataReceived = false;
    pointAcceptedStatus = 0;
    // Sea-test angles are copied only when no recommended angles file was read.
    if (m_recommendedAngles.isDefault())
        fillRecommendedAnglesFromSeaTest();
}

SpeedCalibrationData::~SpeedCalibrationData()
{
    if (s_instance == this)
        s_instance = nullptr;
}

float SpeedCalibrationData::getVesselMaxSpeed() const
{
    const float speed = m_environment.vesselMaxSpeed ? m_environment.vesselMaxSpeed() : FactoryMaxSpeed;
    // A missing callback, or a speed that is not a positive number below the marker, falls back to
    // FactoryMaxSpeed.
    if (!std::isfinite(speed) || speed <= 0.0f || speed == NoValue)
        return FactoryMaxSpeed;
    return speed;
}

bool SpeedCalibrationData::ReadConfiguration()
{
    QList<SpeedCalibrationPoint> points;
    QList<SpeedCalibrationPointSet> used;
    // The points file holds numberOfSets - 1 sets of numberOfPoints points, in the order
    // writePoints joins them.
    if (!SerializationController::Deserialize(points, QString::fromLatin1(PointsFileName), directory(),
                                              true) ||
        points.size() != (numberOfSets - 1) * numberOfPoints)
        return false;
    if (!SerializationController::Deserialize(used, QString::fromLatin1(UsedPointsFileName), directory(),
                                              true) ||
        used.size() != numberOfPoints)
        return false;
    for (const SpeedCalibrationPointSet& source : used) {
        if (!validSet(source.getCalibrationPointSet()))
            return false;
    }
    // Every check runs before anything is stored, so a bad file leaves the table and the sources
    // as they were.
    for (const SpeedCalibrationPoint& point : points) {
        if (!usablePoint(point))
            return false;
    }
    for (int i = 0; i < points.size(); ++i) {
        // With five zones, entry 7 lands in set MANUAL_POINTS + 1, zone 2.
        const int set = MANUAL_POINTS + i / numberOfPoints;
        const int zone = i % numberOfPoints;
        calibrationPoints[set][zone] = points.at(i);
        // The position in the file is the zone.
        calibrationPoints[set][zone].setCalibrationPointNumber(zone);
    }
    currentlyInUse = used;
    refreshCurve();
    return true;
}

bool SpeedCalibrationData::WriteConfiguration() const
{
    // Both files are written even when the first write fails.
    const bool points = writePoints();
    const bool used = writeUsedPoints();
    return points && used;
}

bool SpeedCalibrationData::writePoints() const
{
    QList<SpeedCalibrationPoint> joined;
    for (int set = MANUAL_POINTS; set < numberOfSets; ++set)
        joined += calibrationPoints.at(set);
    return SerializationController::Serialize(joined, QString::fromLatin1(PointsFileName), directory(), true);
}

bool SpeedCalibrationData::writeUsedPoints() const
{
    return SerializationController::Serialize(currentlyInUse, QString::fromLatin1(UsedPointsFileName),
                                              directory(), true);
}

void SpeedCalibrationData::getManSeaAutoDefaulValues()
{
    // Factory points measure exactly their real speed, with no mounting error, isSet false and
    // sogValid true; afterwards every zone goes back to the default set.
    for (int set = MANUAL_POINTS; set < numberOfSets; ++set) {
        // Manual points take the manual speeds; every later set takes the sea/auto speeds.
        const float* speeds = set == MANUAL_POINTS ? FactoryManualSpeeds : FactorySeaAutoSpeeds;
        for (int zone = 0; zone < numberOfPoints; ++zone)
            calibrationPoints[set][zone] =
                SpeedCalibrationPoint(zone, speeds[zone], speeds[zone], speeds[zone], 0.0f, false, true);
    }
    for (SpeedCalibrationPointSet& source : currentlyInUse)
        source.setCalibrationPointSet(DEFAULT_POINTS);
    refreshCurve();
}

void SpeedCalibrationData::fillRecommendedAnglesFromSeaTest()
{
    // Without an output-parameter callback, or with any other value, the angle goes to STW.
    const bool sogOnly =
        m_environment.outputParams && m_environment.outputParams() == QStringLiteral("SOG Only");
    for (int zone = 0; zone < numberOfPoints; ++zone) {
        const SpeedCalibrationPoint& point = calibrationPoints[SEA_TEST_POINTS][zone];
        // Zones whose sea-test point is not set keep whatever angles they had.
        if (!point.getIsSet())
            continue;
        SinglePointRecommendedAngles_s angles(zone);
        angles.setPointValid(true);
        if (sogOnly) {
            angles.setSOGRecommendedAngle(point.getMountingErrorRad());
            angles.setSOGangleValid(true);
        } else {
            angles.setSTWRecommendedAngle(point.getMountingErrorRad());
            angles.setSTWangleValid(true);
        }
        m_recommendedAngles.setPointWithNumber(zone, angles);
    }
    // Written even when no zone was copied.
    m_recommendedAngles.writeConfiguration();
}

void SpeedCalibrationData::setDefaultPointValues()
{
    const float width = getVesselMaxSpeed() / numberOfPoints;
    QList<SpeedCalibrationPoint>& defaults = calibrationPoints[DEFAULT_POINTS];
    for (int zone = 0; zone < numberOfPoints; ++zone) {
        // Zone centres: a maximum of 20 knots gives a width of 4 and speeds of 2, 6, 10, 14 and
        // 18, each measured exactly at its real speed.
        const float speed = width / 2.0f + static_cast<float>(zone) * width;
        defaults[zone] = SpeedCalibrationPoint(zone, speed, speed, speed, 0.0f, true, true);
    }
    refreshCurve();
}

void SpeedCalibrationData::adjustDefaultPointValues()
{
    const std::array<int, numberOfPoints> used = sources();
    const std::array<CalibrationCurve::Point, numberOfPoints> adjusted =
        CalibrationCurve::adjustDefaults(curvePoints(DEFAULT_POINTS), pointsInUse(), used);
    QList<SpeedCalibrationPoint>& defaults = calibrationPoints[DEFAULT_POINTS];
    for (int zone = 0; zone < numberOfPoints; ++zone) {
        defaults[zone].setMeasuredSTW(adjusted[zone].measuredStw);
        defaults[zone].setMeasuredSOG(adjusted[zone].measuredSog);
    }
    // With every zone on the default set, adjustDefaults moves nothing, so the points are rebuilt
    // to drop shifts left over from earlier adjustments.
    if (getSetPointNumber(DEFAULT_POINTS) == numberOfPoints)
        setDefaultPointValues();
    refreshCurve();
    // The status is graded again after each adjustment.
    evaluateCalibrationStatus();
}

void SpeedCalibrationData::clearAllCalibrationData()
{
    for (SpeedCalibrationPointSet& source : currentlyInUse)
        source.setCalibrationPointSet(DEFAULT_POINTS);
    setDefaultPointValues();
    for (int set = MANUAL_POINTS; set < numberOfSets; ++set) {
        for (int zone = 0; zone < numberOfPoints; ++zone) {
            // Every stored set becomes an unset copy of the fresh default points, so they follow
            // the current maximum speed.
            calibrationPoints[set][zone] = calibrationPoints[DEFAULT_POINTS][zone];
            calibrationPoints[set][zone].setIsSet(false);
        }
    }
    refreshCurve();
    evaluateCalibrationStatus();
    WriteConfiguration();
}

void SpeedCalibrationData::slotMaxVesselSpeedChanged()
{
    // The zone centres move with the maximum speed, so every calibration is cleared before all the
    // data is sent out.
    clearAllCalibrationData();
    emit sigSendAllCalibData();
}

std::array<int, SpeedCalibrationData::numberOfPoints> SpeedCalibrationData::sources() const
{
    std::array<int, numberOfPoints> used{};
    for (int zone = 0; zone < numberOfPoints; ++zone)
        used[zone] = currentlyInUse.at(zone).getCalibrationPointSet();
    return used;
}

std::array<CalibrationCurve::Point, SpeedCalibrationData::numberOfPoints>
SpeedCalibrationData::curvePoints(int set) const
{
    std::array<CalibrationCurve::Point, numberOfPoints> points{};
    for (int zone = 0; zone < numberOfPoints; ++zone) {
        const SpeedCalibrationPoint& p = calibrationPoints.at(set).at(zone);
        points[zone] = {p.getRealSpeed(), p.getMeasuredSTW(), p.getMeasuredSOG(), p.getSogValid()};
    }
    return points;
}

std::array<CalibrationCurve::Point, SpeedCalibrationData::numberOfPoints>
SpeedCalibrationData::pointsInUse() const
{
    std::array<CalibrationCurve::Point, numberOfPoints> points{};
    for (int zone = 0; zone < numberOfPoints; ++zone) {
        const SpeedCalibrationPoint& p = calibrationPoints.at(getCurrentlyUsedPoint(zone)).at(zone);
        points[zone] = {p.getRealSpeed(), p.getMeasuredSTW(), p.getMeasuredSOG(), p.getSogValid()};
    }
    return points;
}

void SpeedCalibrationData::refreshCurve()
{
    // Built from each zone's chosen source, so the curve can mix points from different sets.
    m_curve = CalibrationCurve(pointsInUse());
}

SpeedCalibrationPoint SpeedCalibrationData::getCalibrationPoint(int zone, int set) const
{
    if (!validZone(zone))
        return SpeedCalibrationPoint();
    // CurrentlyUsedSet resolves to the zone's source; a bad zone or set gives a default-built
    // point.
    if (set == CurrentlyUsedSet)
        set = getCurrentlyUsedPoint(zone);
    if (!validSet(set))
        return SpeedCalibrationPoint();
    return calibrationPoints.at(set).at(zone);
}

QList<SpeedCalibrationPoint> SpeedCalibrationData::getCalibrationPoints(int set) const
{
    QList<SpeedCalibrationPoint> points;
    // With CurrentlyUsedSet each zone is read from its own source, so the list may mix sets.
    if (set != CurrentlyUsedSet && !validSet(set))
        return points;
    for (int zone = 0; zone < numberOfPoints; ++zone)
        points.append(getCalibrationPoint(zone, set));
    return points;
}

float SpeedCalibrationData::getMountingError(int zone, int set) const
{
    return getCalibrationPoint(zone, set).getMountingErrorRad();
}

bool SpeedCalibrationData::setCalibrationPoint(const SpeedCalibrationPoint& point, int set)
{
    const int zone = point.getCalibrationPointNumber();
    // The zone comes from the point itself; only the points file is written, and the defaults and
    // the status are not touched here.
    if (!validZone(zone) || !validSet(set) || !usablePoint(point))
        return false;
    calibrationPoints[set][zone] = point;
    refreshCurve();
    return writePoints();
}

bool SpeedCalibrationData::setCalibrationPointFromValues(int zone, int set, float realSpeed,
                                                         float measuredStw, float measuredSog,
                                                         float mountingErrorRad, bool isSet, bool sogValid)
{
    const SpeedCalibrationPoint point(zone, realSpeed, measuredStw, measuredSog, mountingErrorRad, isSet,
                                      sogValid);
    // Each float property is checked against the range of its command 21 field after scaling; the
    // set has no property, and properties that are not floats get no range check.
    for (const CalibrationCommands::Field& field : CalibrationCommands::pointFields()) {
        if (!field.property)
            continue;
        const QVariant value = point.property(field.property);
        if (value.userType() == QMetaType::Float && !CalibrationCommands::fits(field, value.toFloat())) {
            refuse(QStringLiteral("Calibration point refused"), QString::fromLatin1(field.property));
            return false;
        }
    }
    // Ranges are checked first, so a point with both a bad range and a bad zone is refused naming
    // the field.
    if (!validZone(zone) || !validSet(set)) {
        refuse(QStringLiteral("Calibration point refused"),
               QStringLiteral("zone %1, set %2").arg(zone).arg(set));
        return false;
    }
    setCalibrationPoint(point, set);
    // Storing a point can move the neighbouring default zones, so they are re-aligned and the
    // status is regraded.
    adjustDefaultPointValues();
    calibrationDataReceived = true;
    // Any nonzero value emits sigPointAcceptedStatusChanged.
    setPointAcceptedStatus(1);
    return true;
}

bool SpeedCalibrationData::setCalibrationPointFromMsg(const MsgICM& command)
{
    QString reason;
    if (command.commandID != CalibrationPointCommand) {
        refuse(QStringLiteral("Calibration point command refused"),
               QStringLiteral("command %1").arg(command.commandID));
        return false;
    }
    // The command is decoded whole, and its values then go through the same checks as values set
    // directly.
    const std::optional<CalibrationCommands::Point> decoded =
        CalibrationCommands::decodePoint(command.msgParameters, &reason);
    if (!decoded) {
        refuse(QStringLiteral("Calibration point command refused"), reason);
        return false;
    }
    const SpeedCalibrationPoint& p = decoded->point;
    return setCalibrationPointFromValues(p.getCalibrationPointNumber(), decoded->set, p.getRealSpeed(),
                                         p.getMeasuredSTW(), p.getMeasuredSOG(), p.getMountingErrorRad(),
                                         p.getIsSet(), p.getSogValid());
}

std::unique_ptr<MsgICM> SpeedCalibrationData::getCalibrationPointMsg(int zone, int set) const
{
    if (!validZone(zone))
        return nullptr;
    if (set == CurrentlyUsedSet)
        set = getCurrentlyUsedPoint(zone);
    if (!validSet(set))
        return nullptr;
    // The set encoded is the resolved one, never CurrentlyUsedSet.
    return std::make_unique<MsgICM>(
        CalibrationPointCommand, CalibrationCommands::encodePoint(calibrationPoints.at(set).at(zone), set));
}

int SpeedCalibrationData::getCurrentlyUsedPoint(int zone) const
{
    // An out-of-range zone reads as the default set.
    if (!validZone(zone))
        return DEFAULT_POINTS;
    return currentlyInUse.at(zone).getCalibrationPointSet();
}

bool SpeedCalibrationData::setCurrentlyUsedPoint(int zone, int set)
{
    if (!validZone(zone) || !validSet(set))
        return false;
    // Unlike the command 24 path, this does not re-align the default points or regrade the status.
    currentlyInUse[zone].setCalibrationPointSet(set);
    refreshCurve();
    return writeUsedPoints();
}

bool SpeedCalibrationData::setCurrentlyUsedPoints(const MsgICM& command)
{
    QString reason;
    if (command.commandID != CurrentCalibrationpoints) {
        refuse(QStringLiteral("Calibration sources command refused"),
               QStringLiteral("command %1").arg(command.commandID));
        return false;
    }
    const std::optional<std::array<int, numberOfPoints>> decoded =
        CalibrationCommands::decodeSources(command.msgParameters, &reason);
    if (!decoded) {
        refuse(QStringLiteral("Calibration sources command refused"), reason);
        return false;
    }
    // decodeSources has already checked every source, so all five are replaced at once.
    for (int zone = 0; zone < numberOfPoints; ++zone)
        currentlyInUse[zone].setCalibrationPointSet((*decoded)[zone]);
    adjustDefaultPointValues();
    return writeUsedPoints();
}

std::unique_ptr<MsgICM> SpeedCalibrationData::getCurrentlyUsedPoints() const
{
    return std::make_unique<MsgICM>(CurrentCalibrationpoints, CalibrationCommands::encodeSources(sources()));
}

int SpeedCalibrationData::getZoneNumber(float speed) const
{
    const float width = getVesselMaxSpeed() / numberOfPoints;
    for (int n = 1; n < numberOfPoints; ++n) {
        // Zones count from 1: with a maximum of 20 knots, speed 4 gives 1 and 4.1 gives 2, and
        // anything above 16, including speeds beyond the maximum, gives 5.
        if (static_cast<float>(n) * width >= speed)
            return n;
    }
    return numberOfPoints;
}

int SpeedCalibrationData::getSetPointNumber(int set) const
{
    int count = 0;
    for (const SpeedCalibrationPointSet& source : currentlyInUse) {
        if (source.getCalibrationPointSet() == set)
            ++count;
    }
    return count;
}

float SpeedCalibrationData::meanMountingErrorDeg(int set) const
{
    double sum = 0.0;
    int count = 0;
    // The mean in degrees over the set's points that have isSet; NoValue when none is set.
    for (const SpeedCalibrationPoint& point : calibrationPoints.at(set)) {
        if (point.getIsSet()) {
            sum += point.getMountingErrorDeg();
            ++count;
        }
    }
    return count == 0 ? NoValue : static_cast<float>(sum / count);
}

float SpeedCalibrationData::getAutocalibrationAngleDeg() const
{
    return meanMountingErrorDeg(AUTO_POINTS);
}

float SpeedCalibrationData::getAutocalibrationAngleRad() const
{
    return degToRadOrNoValue(getAutocalibrationAngleDeg());
}

float SpeedCalibrationData::getSeaTestAngleDeg() const
{
    return meanMountingErrorDeg(SEA_TEST_POINTS);
}

float SpeedCalibrationData::getSeaTestAngleRad() const
{
    return degToRadOrNoValue(getSeaTestAngleDeg());
}

float SpeedCalibrationData::getRecommendedAngleDeg() const
{
    const float automatic = getAutocalibrationAngleDeg();
    // The autocalibration mean is used when any auto point is set; otherwise the sea-test mean,
    // which may itself be NoValue.
    return automatic != NoValue ? automatic : getSeaTestAngleDeg();
}

float SpeedCalibrationData::getRecommendedAngleRad() const
{
    return degToRadOrNoValue(getRecommendedAngleDeg());
}

bool SpeedCalibrationData::allowWaterCurrentCalculation() const
{
    // True when at least three zones use a set other than the default.
    return numberOfPoints - getSetPointNumber(DEFAULT_POINTS) > 2;
}

void SpeedCalibrationData::evaluateCalibrationStatus()
{
    const int seaTest = getSeaTestPointNumber();
    const Grade& grade = Grades[std::min(seaTest, static_cast<int>(std::size(Grades)) - 1)];
    clibrationStatusIndex = grade.status;
    statusReasonIndex = grade.reason;
    clibrationSuggestionIndex = grade.suggestion;
}

QString SpeedCalibrationData::getCalibrationStatus() const
{
    return StatusMessages::status(clibrationStatusIndex);
}

QString SpeedCalibrationData::getStatusReason() const
{
    return StatusMessages::statusReason(statusReasonIndex);
}

QString SpeedCalibrationData::getCalibrationSuggestion() const
{
    return StatusMessages::suggestion(clibrationSuggestionIndex);
}

void SpeedCalibrationData::setPointAcceptedStatus(int value)
{
    pointAcceptedStatus = value;
    // Zero is stored without a signal, so clearing the status notifies no one.
    if (value != 0)
        emit sigPointAcceptedStatusChanged();
}

void SpeedCalibrationData::refuse(const QString& what, const QString& reason) const
{
    const QString line = what + QStringLiteral(": ") + reason;
    // The same line goes to the Qt category and to the application log.
    qCWarning(lcSpeedCalibration).noquote() << line;
    Logger::instance()->append(line, LOG_WARNING);
}
