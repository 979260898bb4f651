/*
 * Holds the process-wide current values and picks which sensor data model answers for them. Each
 * timed value made in the constructor is wired to sigIncreaseTimeCounter, so one slotTimeCounter
 * tick ages them all; the six distances start from the setup's stored figures and are not wired to
 * the tick. createDataModels must run before source switching or distance accumulation can do
 * anything, because until then every model pointer is null and the loops skip it. changeRV2Source
 * and changeSourceDat choose currentRV2stwData (water speed) and currentRV2data (the rest).
 * calcTraveledDistancesFromRv2data then feeds those models' deltas into addTraveledDistances,
 * which wraps each sum at its limit.
 */
#include "systemvariables.h"

#include "clock.h"
#include "logger.h"
#include "nmeafield.h"
#include "rv2datamodel.h"
#include "systemsetup.h"

#include <cmath>

namespace {
// Created on first use. resetInstance deletes it, and with it every timed value and distance,
// since they are QObject children of the store.
SystemVariables* s_instance = nullptr;
}

// The first call builds the store over the SystemSetup singleton; later calls return the same
// pointer until resetInstance. There is no lock, so the first call must happen before other
// threads read the pointer.
SystemVariables* SystemVariables::getInstance()
{
    if (s_instance == nullptr) {
        s_instance = new SystemVariables(SystemSetup::getInstance());
        s_instance->bIsSimulation = false;
    }
    return s_instance;
}

// Deleting a null pointer does nothing, so calling this twice, or before any getInstance, just
// leaves the pointer null.
void SystemVariables::resetInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

// Each call makes a new value parented to this store and connects it to the tick signal, so it
// turns invalid after its validity period of ticks without a setValue. The constructor calls this
// once per timed member, in declaration order.
template <typename T> T* SystemVariables::timedValue()
{
    auto* v = new T(this);
    connect(this, &SystemVariables::sigIncreaseTimeCounter, v, &T::increaseTimeCounter);
    return v;
}

// The start figure and the current time are written as the first setValue, so a distance starts
// valid unless the start is the no-value marker. Distances are never connected to the tick and so
// never time out.
varDouble* SystemVariables::distance(float start)
{
    auto* d = new varDouble(this);
    d->setValue(static_cast<double>(start), static_cast<quint64>(Clock::nowMs()));
    return d;
}

SystemVariables::SystemVariables(SystemSetup* setup, QObject* parent)
    : QObject(parent), trackDegreesTrue_GPS(timedValue<varFloat>()),
      averageSignalQuality(timedValue<varFloat>()), speedToWater_RV1(timedValue<varFloat>()),
      rateOfTurn(timedValue<varFloat>()), headingTrue_Gyro(timedValue<varFloat>()),
      headingTrue_SatLog(timedValue<varFloat>()), headingTrue_MagCompass(timedValue<varFloat>()),
      headingTrue_Gyro_THS(timedValue<varFloat>()), headingTrue_SatLog_THS(timedValue<varFloat>()),
      headingTrue_MagCompass_THS(timedValue<varFloat>()), headingMagnetic_Gyro(timedValue<varFloat>()),
      headingMagnetic_SatLog(timedValue<varFloat>()), headingMagnetic_MagCompass(timedValue<varFloat>()),
      utcTime_ZDG(timedValue<varString>()), utcTime_ZDA(timedValue<varString>()),
      utcTime_GGA(timedValue<varString>()), utcTime_RMC(timedValue<varString>()),
      longSpeedToGround_GPS_VTG(timedValue<varFloat>()), tranSpeedToGround_GPS_VTG(timedValue<varFloat>()),
      resSpeedToGround_GPS_VTG(timedValue<varFloat>()), resSpeedToGround_GPS_VTG_avg(timedValue<varFloat>()),
      longSpeedToGround_GPS_VBW(timedValue<varFloat>()), tranSpeedToGround_GPS_VBW(timedValue<varFloat>()),
      resSpeedToGround_GPS_VBW(timedValue<varFloat>()), longSpeedToGround_GPS_RMC(timedValue<varFloat>()),
      tranSpeedToGround_GPS_RMC(timedValue<varFloat>()), resSpeedToGround_GPS_RMC(timedValue<varFloat>()),
      msgGGA(timedValue<varNmeaMsg>()), msgGLL(timedValue<varNmeaMsg>()), msgDPT(timedValue<varNmeaMsg>()),
      msgDPT_SD(timedValue<varNmeaMsg>()), msgDAT4(timedValue<varNmeaMsg>()),
      msgDAT5(timedValue<varNmeaMsg>()),
      totalCumulativeWaterDistance(distance(setup->getTripTotalSetup().getTotal())),
      waterDistanceSinceReset(distance(setup->getTripTotalSetup().getTrip())),
      // No ground distance is stored: its total starts from the stored trip, its trip at 0.
      totalCumulativeGroundDistance(distance(setup->getTripTotalSetup().getTrip())),
      groundDistanceSinceReset(distance(0.0f)),
      totalCumulativeWaterDistanceRV1(distance(setup->getTripTotalSetup().getTotal())),
      waterDistanceSinceResetRV1(distance(setup->getTripTotalSetup().getTrip())), SysSetup(setup)
{
    // Both STW_RV1 stamps start at construction time, so the first difference between them is 0
    // rather than the whole clock value.
    const auto start = static_cast<quint64>(Clock::nowMs());
    previousTimeStampSTW_RV1 = start;
    currentTimeStampSTW_RV1 = start;
}

namespace {

float firstValid(std::initializer_list<varFloat*> candidates)
{
    for (varFloat* v : candidates) {
        if (v->getValidity())
            return v->getValue();
    }
    return NMEA_NA_FLOAT;
}

void addWrapped(varDouble* d, double delta, double wrap, quint64 ts)
{
    double next = d->getValue() + delta;
    if (!std::isfinite(next) || next >= wrap)
        next = 0.0;
    d->setValue(next, ts);
}

} // namespace

float SystemVariables::getSOG_L_GPS()
{
    return firstValid({longSpeedToGround_GPS_VTG, longSpeedToGround_GPS_VBW, longSpeedToGround_GPS_RMC});
}

float SystemVariables::getSOG_T_GPS()
{
    return firstValid({tranSpeedToGround_GPS_VTG, tranSpeedToGround_GPS_VBW, tranSpeedToGround_GPS_RMC});
}

// Only the resultant getter triggers the fallback, and it does so on every call that finds no
// valid GPS speed, not just on the change. Comparing against the marker works because firstValid
// returns the marker itself.
float SystemVariables::getSOG_R_GPS()
{
    const float sog =
        firstValid({resSpeedToGround_GPS_VTG, resSpeedToGround_GPS_VBW, resSpeedToGround_GPS_RMC});
    if (sog == NMEA_NA_FLOAT) {
        for (RV2DataModel* model : {rv2data, rv2dataDat5}) {
            if (model)
                model->checkSpeedAveraging(500.0f, 10.0f);
        }
    }
    return sog;
}

// Guarded by rv2data alone, so a later call with another gps changes nothing. setDataModels must
// come first: it fills the pointers that the three preparation steps loop over. setSTW_TransParams
// then tunes the exponential filter that initAveragedVariables has just selected.
void SystemVariables::createDataModels(GPS_Input* gps)
{
    if (rv2data)
        return;
    setDataModels(new RV2DataModel(SysSetup, gps, this), new RV2DataModel(SysSetup, gps, this));
    initRv2Data();
    initAveragedVariables();
    setSTW_TransParams();
}

// Qt::UniqueConnection stops a repeated call from connecting a model to the tick twice, which
// would count two ticks per period.
void SystemVariables::initRv2Data()
{
    for (RV2DataModel* model : {rv2data, rv2dataDat5}) {
        if (!model)
            continue;
        model->setTiltAveragingPeriod(3);
        model->setBoatTiltAveragingPeriod(60);
        connect(this, &SystemVariables::sigIncreaseTimeCounter, model, &RV2DataModel::increaseTimeCounter,
                Qt::UniqueConnection);
    }
}

// The depth period is fixed at 10, while the temperature period comes from the setup's averaging
// time.
void SystemVariables::initAveragedVariables()
{
    for (RV2DataModel* model : {rv2data, rv2dataDat5}) {
        if (!model)
            continue;
        model->setSpeedAveragingPeriod();
        model->setDepthAveragingPeriod(10);
        model->setTempAveragingPeriod(SysSetup->getRv2Setup().getAveragingTime());
    }
    setOutputFrom(EXPONENTIAL_FILTER);
}

// These limits go only to the transverse STW filter of the two sensor models; the simulators'
// models are left unchanged.
void SystemVariables::setSTW_TransParams()
{
    for (RV2DataModel* model : {rv2data, rv2dataDat5}) {
        if (!model)
            continue;
        model->stwTraAvg.exponentialFilter.setResetCountLimit(10);
        model->stwTraAvg.exponentialFilter.setAllowedDifference(5.0f);
    }
}

// Reaches only the two sensor models; the simulator models keep their own mode.
void SystemVariables::setOutputFrom(UseOutputFrom mode)
{
    for (RV2DataModel* model : {rv2data, rv2dataDat5}) {
        if (model)
            model->setOutputFrom(mode);
    }
}

// Example: with DAT5 answering for STW and DAT4 for the rest, a DAT4 update leaves water null, so
// only the ground delta is added; a DAT5 update adds only the water delta. The stamp is the ground
// model's when it counts, else the water model's. With neither model, nothing is added.
void SystemVariables::calcTraveledDistancesFromRv2data(RV2DataModel* updated)
{
    RV2DataModel* water = currentRV2stwData;
    RV2DataModel* ground = currentRV2data;
    if (updated) {
        water = water == updated ? water : nullptr;
        ground = ground == updated ? ground : nullptr;
    }
    const float deltaWater = water ? water->deltaWaterDistanceTraveled.getValue() : NMEA_NA_FLOAT;
    const float deltaGround = ground ? ground->deltaGroundDistanceTraveled.getValue() : NMEA_NA_FLOAT;
    RV2DataModel* stamp = ground ? ground : water;
    if (stamp)
        addTraveledDistances(deltaWater, deltaGround, stamp->getTimestamp());
}

// Both outputs start on the DAT4 model. The DAT5 choice is applied later through changeSourceDat
// or changeRV2Source(0).
void SystemVariables::setDataModels(RV2DataModel* dat4Model, RV2DataModel* dat5Model)
{
    rv2data = dat4Model;
    rv2dataDat5 = dat5Model;
    currentRV2data = dat4Model;
    currentRV2stwData = dat4Model;
}

// Only stores the pointers for changeRV2Source(1 or 2); the current outputs do not move here.
void SystemVariables::setSimulatorDataModels(RV2DataModel* fixedSpeedModel, RV2DataModel* gpsModel)
{
    m_fixedSpeedModel = fixedSpeedModel;
    m_gpsModel = gpsModel;
}

bool SystemVariables::changeRV2Source(int source)
{
    switch (source) {
    // Returning to the sensor clears bIsSimulation and rereads the DAT5 flag from the simulation
    // parameters, not from any earlier changeSourceDat call.
    case 0:
        currentRV2data = rv2data;
        bIsSimulation = false;
        currentRV2stwData = SysSetup->getSimulationParameters().getUseDat5() ? rv2dataDat5 : rv2data;
        return true;
    case 1:
    case 2: {
        RV2DataModel* model = source == 1 ? m_fixedSpeedModel : m_gpsModel;
        // Pointing the outputs at a model that is not there would leave them reading nothing.
        if (model == nullptr)
            return false;
        // Both outputs point at the one simulator model, so the water and ground deltas both come
        // from it.
        currentRV2data = model;
        currentRV2stwData = model;
        bIsSimulation = true;
        return true;
    }
    default:
        return false;
    }
}

void SystemVariables::changeSourceDat(bool useDat5)
{
    // The request is logged even when it is then ignored during simulation.
    Logger::instance()->append(QStringLiteral("Using DAT5 : ") +
                               (useDat5 ? QStringLiteral("true") : QStringLiteral("false")));
    // A simulator answering for STW keeps answering; changeRV2Source(0) reads the flag again.
    if (bIsSimulation)
        return;
    currentRV2stwData = useDat5 ? rv2dataDat5 : rv2data;
}

void SystemVariables::addTraveledDistances(float deltaWater, float deltaGround, quint64 ts)
{
    // Each delta is checked on its own, so a missing water delta does not block the ground delta.
    // Totals wrap at 999999.0 and trips at 99999.9 as a float widened to double. The RV1 distances
    // are not touched here.
    if (std::isfinite(deltaWater) && deltaWater != NMEA_NA_FLOAT) {
        addWrapped(totalCumulativeWaterDistance, deltaWater, TotalDistanceWrap, ts);
        addWrapped(waterDistanceSinceReset, deltaWater, TripDistanceWrap, ts);
    }
    if (std::isfinite(deltaGround) && deltaGround != NMEA_NA_FLOAT) {
        addWrapped(totalCumulativeGroundDistance, deltaGround, TotalDistanceWrap, ts);
        addWrapped(groundDistanceSinceReset, deltaGround, TripDistanceWrap, ts);
    }
}

int SystemVariables::getRecomendedAveragingLenght()
{
    RV2_Setup& rv2 = SysSetup->getRv2Setup();
    const float tonnage = rv2.getTonnage();
    // The bands include their upper bound: exactly 1000 t gives 10 s, 1000.5 t and 50000 t give 25
    // s, 50001 t gives 40 s. A NaN tonnage fails both tests and gets 40.
    int seconds = 40;
    if (tonnage <= 1000.0f)
        seconds = 10;
    else if (tonnage <= 50000.0f)
        seconds = 25;
    // Writing the result to the setup is a side effect of every call, not only of the slot.
    rv2.setAveragingTime(seconds);
    return seconds;
}

void SystemVariables::setAveragingPeriod(int seconds)
{
    // The period is stored for getAveragingPeriod but applied to the DAT4 model only; with no
    // models it is just stored.
    m_averagingPeriodS = seconds;
    if (rv2data) {
        rv2data->setSpeedAveragingPeriod();
        rv2data->setTempAveragingPeriod(seconds);
    }
}

void SystemVariables::slotSetAveragingPeriodS(int seconds)
{
    // Example: -1 takes the tonnage recommendation, which also updates the setup; 0 is passed
    // through as zero.
    if (seconds < 0)
        seconds = getRecomendedAveragingLenght();
    setAveragingPeriod(seconds);
}
