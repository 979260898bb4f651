/*
 * Holds the vessel and sensor record inside SetupOwner and changes it through named fields. Single
 * setters call setField, and the command setters call setFields with several values at once.
 * Rules, handed to SetupOwner, pairs field names with their checks. Derived values are computed
 * from the record: the decimals count pushed by publish, ping length indexes, the output mode as a
 * number and the averaging period for the current mode. getDefaults, applyReadFailureDefaults and
 * applyStartRules are the reset and start paths.
 */
#include "rv2_setup.h"

#include "resetlevel.h"
#include "systemconfiguration.h"

namespace {
// The default text differs in case from the one the setters write; both mean SOG only.
const QString FirstStartSogOnly = QStringLiteral("SOG only");

// Accepts only 1, 2, 4 or 8. Text that is not a number reads as 0 and is refused, like 3 or 16.
std::optional<QVariant> checkPingLenght(const QVariant& value)
{
    const int n = value.toInt();
    if (n == 1 || n == 2 || n == 4 || n == 8)
        return value;
    return std::nullopt;
}

// Never refuses. Unknown text such as "SOG+STW" is replaced by "SOG Only", so what it returns is
// always one of the four known texts.
std::optional<QVariant> checkOutputParams(const QVariant& value)
{
    const QString text = value.toString();
    if (text == QLatin1String(RV2_Setup::SogAndStw) || text == QLatin1String(RV2_Setup::SatLog) ||
        text == QLatin1String(RV2_Setup::SogOnly) || text == FirstStartSogOnly)
        return value;
    return QVariant(QString::fromLatin1(RV2_Setup::SogOnly));
}

// Uses the same name strings as the setters. The four flags (stwOn, sogLostBottom, useTwoDecimals
// and newDepthSwitch) have no entry.
const SetupValueCheck::FieldRule Rules[] = {
    {"draft", &SetupValueCheck::checkNonNegative},
    {"vesselMaxSpeed", &SetupValueCheck::checkPositive},
    {"vesselLength", &SetupValueCheck::checkNonNegative},
    {"sensorDistanceFromBow", &SetupValueCheck::checkNonNegative},
    {"tonnage", &SetupValueCheck::checkNonNegative},
    {"averagingTime", &SetupValueCheck::checkNonNegative},
    {"lowSpeedAveragingTime", &SetupValueCheck::checkNonNegative},
    {"stwAveragingTime", &SetupValueCheck::checkNonNegative},
    {"stwLowSpeedAveragingTime", &SetupValueCheck::checkNonNegative},
    {"gpsStillAveragingTime", &SetupValueCheck::checkNonNegative},
    {"currentCorrection", &SetupValueCheck::checkNumber},
    {"shalowWaterPingLenght", &checkPingLenght},
    {"deepWaterPingLenght", &checkPingLenght},
    {"depthPingChangeLimit", &SetupValueCheck::checkNonNegative},
    {"outputParams", &checkOutputParams},
    {"samplingDistance", &SetupValueCheck::checkNumber},
};
} // namespace

// readSetup runs at construction, so the record is read or defaulted before any getter is used.
RV2_Setup::RV2_Setup() : SetupOwner(FileName, true, false, Rules)
{
    readSetup();
}

// Each single setter names one field for setField; the name is the same text as its Rules entry.
bool RV2_Setup::setDraft(float value)
{
    return setField("draft", value);
}

bool RV2_Setup::setVesselMaxSpeed(float value)
{
    return setField("vesselMaxSpeed", value);
}

bool RV2_Setup::setVesselLength(float value)
{
    return setField("vesselLength", value);
}

bool RV2_Setup::setSensorDistanceFromBow(float value)
{
    return setField("sensorDistanceFromBow", value);
}

bool RV2_Setup::setTonnage(float value)
{
    return setField("tonnage", value);
}

bool RV2_Setup::setAveragingTime(int value)
{
    return setField("averagingTime", value);
}

bool RV2_Setup::setLowSpeedAveragingTime(int value)
{
    return setField("lowSpeedAveragingTime", value);
}

bool RV2_Setup::setStwAveragingTime(int value)
{
    return setField("stwAveragingTime", value);
}

bool RV2_Setup::setStwLowSpeedAveragingTime(int value)
{
    return setField("stwLowSpeedAveragingTime", value);
}

// Stored and written, but getCurrentSogAveragingTime and getCurrentStwAveragingTime return
// GpsStillAveragingPeriod instead of this value.
bool RV2_Setup::setGpsStillAveragingTime(int value)
{
    return setField("gpsStillAveragingTime", value);
}

bool RV2_Setup::setCurrentCorrection(int value)
{
    return setField("currentCorrection", value);
}

bool RV2_Setup::setStwOn(bool value)
{
    return setField("stwOn", value);
}

bool RV2_Setup::setSogLostBottom(bool value)
{
    return setField("sogLostBottom", value);
}

bool RV2_Setup::setShalowWaterPingLenght(int value)
{
    return setField("shalowWaterPingLenght", value);
}

bool RV2_Setup::setDeepWaterPingLenght(int value)
{
    return setField("deepWaterPingLenght", value);
}

bool RV2_Setup::setDepthPingChangeLimit(float value)
{
    return setField("depthPingChangeLimit", value);
}

bool RV2_Setup::setUseTwoDecimals(bool value)
{
    return setField("useTwoDecimals", value);
}

bool RV2_Setup::setNewDepthSwitch(bool value)
{
    return setField("newDepthSwitch", value);
}

// Goes around setField so that the write can depend on the unit type. store is given Rules, whose
// outputParams check turns unknown text into "SOG Only" instead of refusing it.
bool RV2_Setup::setOutputParams(const QString& value)
{
    // A display unit keeps no sensor setup of its own: the text is only held in memory there.
    if (!SetupValueCheck::store(m_record, "outputParams", value, Rules, getFileName()))
        return false;
    if (SystemConfiguration::getSystemType() != SystemConfiguration::MainUnitType)
        return true;
    return writeSetup();
}

bool RV2_Setup::setSamplingDistance(int value)
{
    return setField("samplingDistance", value);
}

// The pairs follow positions 0 to 13 of SetupCommand. The STW periods, output mode, depth switch
// and sampling distance are not part of this call.
bool RV2_Setup::setRv2(float draft, float vesselMaxSpeed, float vesselLength, float sensorDistanceFromBow,
                       float tonnage, int averagingTime, int lowSpeedAveragingTime, int currentCorrection,
                       bool stwOn, bool sogLostBottom, int shalowWaterPingLenght, int deepWaterPingLenght,
                       float depthPingChangeLimit, bool useTwoDecimals)
{
    return setFields({{"draft", draft},
                      {"vesselMaxSpeed", vesselMaxSpeed},
                      {"vesselLength", vesselLength},
                      {"sensorDistanceFromBow", sensorDistanceFromBow},
                      {"tonnage", tonnage},
                      {"averagingTime", averagingTime},
                      {"lowSpeedAveragingTime", lowSpeedAveragingTime},
                      {"currentCorrection", currentCorrection},
                      {"stwOn", stwOn},
                      {"sogLostBottom", sogLostBottom},
                      {"shalowWaterPingLenght", shalowWaterPingLenght},
                      {"deepWaterPingLenght", deepWaterPingLenght},
                      {"depthPingChangeLimit", depthPingChangeLimit},
                      {"useTwoDecimals", useTwoDecimals}},
                     true);
}

// When setFields returns false, the received flag is left as it was.
bool RV2_Setup::setRv2Setup2(int stwAveragingTime, int stwLowSpeedAveragingTime)
{
    if (!setFields(
            {{"stwAveragingTime", stwAveragingTime}, {"stwLowSpeedAveragingTime", stwLowSpeedAveragingTime}},
            false))
        return false;
    m_setup2ReceivedFlag = true;
    return true;
}

// The first-start text "SOG only" differs in case from both constants, so it falls through to 0,
// the same as "SOG Only".
int RV2_Setup::outputParamsToInt(const QString& text)
{
    if (text == QLatin1String(SatLog))
        return 2;
    if (text == QLatin1String(SogAndStw))
        return 1;
    return 0;
}

int RV2_Setup::getOutputParamsToInt() const
{
    return outputParamsToInt(getOutputParams());
}

// Any value other than 1 or 2, such as -1 or 5, stores "SOG Only".
bool RV2_Setup::setOutputParamsFromInt(int value)
{
    switch (value) {
    case 2:
        return setOutputParams(QString::fromLatin1(SatLog));
    case 1:
        return setOutputParams(QString::fromLatin1(SogAndStw));
    default:
        return setOutputParams(QString::fromLatin1(SogOnly));
    }
}

// Maps the power-of-two lengths to positions: 4 gives 2, while 8 and any unexpected length such as
// 3 give 3.
int RV2_Setup::pingLenghtIndex(int pingLenght)
{
    switch (pingLenght) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    default:
        return 3;
    }
}

int RV2_Setup::getShalowWaterPingLenghtIndex() const
{
    return pingLenghtIndex(getShalowWaterPingLenght());
}

int RV2_Setup::getDepthWaterPingLenghtIndex() const
{
    return pingLenghtIndex(getDeepWaterPingLenght());
}

// Starts from a default-constructed record. When the level does not reset the installation, the
// current maximum speed is carried over. publish runs before the write, so the decimals count
// follows the new record even if saving fails.
bool RV2_Setup::getDefaults(int level)
{
    if (!ResetLevel::isKnown(level))
        return SetupValueCheck::refuse(getFileName(), "reset level", level);
    RV2_Setup_S defaults;
    if (!ResetLevel::resetsInstallation(level))
        defaults.setVesselMaxSpeed(m_record.getVesselMaxSpeed());
    m_record = defaults;
    publish();
    return writeSetup();
}

bool RV2_Setup::resetToDefault(int level)
{
    return getDefaults(level);
}

// Each tier includes its upper limit. For example, 1000 gives 25, 10, 15, 5 and 1000.5 gives 30,
// 15, 20, 10, in the struct's order: STW, STW low speed, SOG, SOG low speed.
RV2_Setup::AveragingTimes RV2_Setup::averagingTimesForTonnage(float tonnage)
{
    if (tonnage <= 1000.0f)
        return {25, 10, 15, 5};
    if (tonnage <= 50000.0f)
        return {30, 15, 20, 10};
    return {35, 20, 25, 15};
}

// A stored tonnage of 20000 stores STW periods of 30 and 15 and SOG periods of 20 and 10, all in
// one setFields call.
bool RV2_Setup::applyAveragingFromTonnage()
{
    const AveragingTimes times = averagingTimesForTonnage(getTonnage());
    return setFields({{"stwAveragingTime", times.stwAveragingTime},
                      {"stwLowSpeedAveragingTime", times.stwLowSpeedAveragingTime},
                      {"averagingTime", times.averagingTime},
                      {"lowSpeedAveragingTime", times.lowSpeedAveragingTime}},
                     false);
}

// GPS_StillAvr and any value outside the enum fall to the default branch and get 60 seconds.
int RV2_Setup::getCurrentSogAveragingTime(AveragingType used) const
{
    switch (used) {
    case NormalAvr:
        return getAveragingTime();
    case LowSpeedAvr:
        return getLowSpeedAveragingTime();
    default:
        return GpsStillAveragingPeriod;
    }
}

int RV2_Setup::getCurrentStwAveragingTime(AveragingType used) const
{
    switch (used) {
    case NormalAvr:
        return getStwAveragingTime();
    case LowSpeedAvr:
        return getStwLowSpeedAveragingTime();
    default:
        return GpsStillAveragingPeriod;
    }
}

// Resets at the first-start level through getDefaults, so the record is also published and
// written.
void RV2_Setup::applyReadFailureDefaults()
{
    getDefaults(ResetLevel::FIRST_START);
}

// Changes the record directly, without Rules. A stored change depth of 4.5 becomes 3.0, and a
// stored low-speed period of 0 becomes 10. Returns true when either value changed.
bool RV2_Setup::applyStartRules()
{
    bool changed = false;
    if (m_record.getDepthPingChangeLimit() > MaxDepthPingChangeLimit) {
        m_record.setDepthPingChangeLimit(MaxDepthPingChangeLimit);
        changed = true;
    }
    if (m_record.getLowSpeedAveragingTime() == 0) {
        m_record.setLowSpeedAveragingTime(LowSpeedAveragingWhenZero);
        changed = true;
    }
    return changed;
}

// Sets the system-wide number of decimals: 2 when useTwoDecimals is set, otherwise 1.
void RV2_Setup::publish()
{
    SystemConfiguration::setNumberOfDecimals(numberOfDecimals());
}
