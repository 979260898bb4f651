/*
 * Turns the sensor's DAT sentences into speed, current and distance data: system 4 feeds the main
 * model and system 5 a second model (rv2dataDat5). Each sentence marks raw speeds valid by signal
 * quality, counts poor quality, updates its model, shows a LED pattern and updates travelled
 * distances. With useDat5, a DAT 4 only caches its ground, depth, pulse and temperature values,
 * and the next DAT 5 sends them in its diagnostic record. DAT 4 also picks the SOG source, derives
 * aft speeds, water current and depth mode. A depth-mode change rewrites the RV2 singleton's pulse
 * length and asks for a sensor configuration sentence.
 */
#include "rv2_handler.h"

#include "depthtrendevaluator.h"
#include "errorcounter.h"
#include "logger.h"
#include "nmeafield.h"
#include "rv2.h"
#include "rv2datamodel.h"
#include "sensor_data_validator.h"
#include "sentences/msgdat.h"
#include "sentences/msgicm.h"
#include "systemsetup.h"
#include "systemvariables.h"
#include "unitconverter.h"
#include "unittimer.h"

#include <QMetaMethod>
#include <cmath>

namespace {

// Scales by 100 into an int for the diagnostic record, so 12.34 becomes about 1234; the rounding
// is UnitConverter's.
int hundredths(float v)
{
    return UnitConverter::floatToInt(v, 100.0f);
}

// Rejects NaN, infinity and the NA marker.
bool isNumber(float v)
{
    return std::isfinite(v) && v != NMEA_NA_FLOAT;
}

// A quality the sentence does not give counts as poor.
bool good(int quality)
{
    return quality != NMEA_NA_INT && quality >= RV2_Handler::GOOD_QUALITY;
}

const QString LOW = QStringLiteral("LOW");
const QString HIGH = QStringLiteral("HIGH");

} // namespace

// Both models come from sysVar and must exist. Both get the same calibration source.
RV2_Handler::RV2_Handler(SystemVariables* sysVar, SpeedCalibrationSource* calib, QObject* parent)
    : QObject(parent), m_ledsBlinkingTimer(new UnitTimer(this)), errorCounter(ErrorCounter::getInstance()),
      m_depthModeEvaluator(std::make_unique<depthTrendEvaluator>()), SysVar(sysVar), speedCalib(calib),
      rv2Data(sysVar->rv2data), rv2DataDat5(sysVar->rv2dataDat5)
{
    Q_ASSERT(rv2Data && rv2DataDat5);
    rv2Data->setSpeedCalibrationData(speedCalib);
    rv2DataDat5->setSpeedCalibrationData(speedCalib);
    m_ledsBlinkingTimer->setInterval(LED_BLINK_MS);
    // Single-shot: showQuality lights the pattern, and the timeout puts the LEDs back to idle.
    m_ledsBlinkingTimer->setSingleShot(true);
    connect(m_ledsBlinkingTimer, &UnitTimer::timeout, this, &RV2_Handler::ledsTimerTimeout);
    // The sensor starts in deep water, configured with the setup's pulse length for it.
    const RV2_Setup& rv2Setup = setup().getRv2Setup();
    RV2::getInstance()->nWaterTrackPulseLength = rv2Setup.getDepthWaterPingLenghtIndex();
    // Kept so slotSensorSetupChanged can tell whether the sampling distance changed.
    m_configuredSamplingDistance = rv2Setup.getSamplingDistance();
}

RV2_Handler::~RV2_Handler() = default;

SystemSetup& RV2_Handler::setup() const
{
    return *SysVar->SysSetup;
}

bool RV2_Handler::simulating() const
{
    return setup().getSimulationParameters().getSimulationModeOn();
}

void RV2_Handler::handleDatMsg(NmeaMessage* message, quint64 timeStamp)
{
    // Null sentences, other types and sentences with any parse error are ignored, as are systems
    // other than 4 and 5.
    if (!message || message->messageTypeHash() != MsgDAT::DAThash || message->errorType() != NO_ERROR)
        return;
    // The hash check above is what makes this downcast valid.
    const auto& dat = *static_cast<const MsgDAT*>(message);
    if (dat.systemID == 4)
        handleDat4(dat, timeStamp);
    else if (dat.systemID == 5)
        handleDat5(dat, timeStamp);
}

void RV2_Handler::setRawValidities(RV2DataModel& model, const MsgDAT& dat)
{
    // Forward qualities gate the longitudinal raw speeds and aft qualities gate the transverse
    // ones, separately for water and ground.
    model.setStwLongRawValid(good(dat.fwdSigQualityWater));
    model.setStwTraRawValid(good(dat.aftSigQualityWater));
    model.setSogLongRawValid(good(dat.fwdSigQualityGround));
    model.setSogTraRawValid(good(dat.aftSigQualityGround));
}

void RV2_Handler::showQuality(bool bad)
{
    // Bad if any quality is poor or the validator flagged invalid values during the model update
    // just made.
    m_ledPattern = bad || sensor_data_validator::getInvalidValuesPresent() ? LED_DATA_BAD : LED_DATA_GOOD;
    if (m_ledPatternHandler)
        m_ledPatternHandler(m_ledPattern);
    m_ledsBlinkingTimer->start();
}

void RV2_Handler::ledsTimerTimeout()
{
    m_ledPattern = LED_IDLE;
    if (m_ledPatternHandler)
        m_ledPatternHandler(m_ledPattern);
}

void RV2_Handler::sendDiagnostic(const QList<int>& values)
{
    // Nobody to take it: not even built.
    if (!isSignalConnected(QMetaMethod::fromSignal(&RV2_Handler::sigSendSingleOnUdpOutput)))
        return;
    emit sigSendSingleOnUdpOutput(new MsgICM(DIAGNOSTIC_RECORD, values));
}

void RV2_Handler::handleDat5(const MsgDAT& dat, quint64 ts)
{
    const bool useDat5 = setup().getSimulationParameters().getUseDat5();
    if (useDat5)
        sendDiagnostic({hundredths(dat.fwdSpeedWater), hundredths(dat.aftSpeedWater), tmpDiagFwdSpeedGround,
                        tmpDiagAftSpeedGround, dat.fwdSigQualityWater, dat.aftSigQualityWater,
                        tmpDiagFwdSigQualityGround, tmpDiagAftSigQualityGround, tmpDiagDepthFwd,
                        tmpDiagDepthAft, tmpDiagnWaterTrackPulseLength, tmpDiagfTemperature});
    SysVar->bTwoAxisDepth = true;
    setRawValidities(*rv2DataDat5, dat);
    const bool bad = !good(dat.fwdSigQualityWater) || !good(dat.aftSigQualityWater);
    if (bad)
        errorCounter->badSigQualityIncrease();
    // Cleared before the update, so showQuality sees only this sentence's invalid values.
    sensor_data_validator::resetInvalidValuesPresent();
    // The model takes a non-const pointer; the sentence itself stays owned by the caller.
    rv2DataDat5->handleDat_4_msg(const_cast<MsgDAT*>(&dat), ts);
    showQuality(bad);
    // Speed limits are checked once per source: here when DAT 5 is in use, in handleDat4
    // otherwise.
    if (useDat5)
        emit sigCheckSpeedLimits();
    SysVar->calcTraveledDistancesFromRv2data(rv2DataDat5);
}

// Simulated data is skipped. The count is consecutive: any differing sentence resets it. The
// sentence that reaches IDENTICAL_SPEED_LIMIT requests a reload and starts the count again.
void RV2_Handler::checkIdenticalSpeeds(const MsgDAT& dat)
{
    if (simulating())
        return;
    // Exact equality on purpose: a sensor that copies one track into the other repeats the
    // very same numbers, while real water and bottom speeds differ in the last digit.
    if (dat.fwdSpeedWater == dat.fwdSpeedGround && dat.aftSpeedWater == dat.aftSpeedGround) {
        if (++m_StwSogIdenticalCount >= IDENTICAL_SPEED_LIMIT) {
            Logger::instance()->append(
                QStringLiteral("Sensor water and ground speeds identical: reloading sensor"), LOG_WARNING);
            emit sigReloadSensorRV2();
            m_StwSogIdenticalCount = 0;
        }
    } else {
        m_StwSogIdenticalCount = 0;
    }
}

void RV2_Handler::handleDat4(const MsgDAT& dat, quint64 ts)
{
    checkIdenticalSpeeds(dat);
    const int pulseLength = RV2::getInstance()->nWaterTrackPulseLength;
    const bool useDat5 = setup().getSimulationParameters().getUseDat5();
    // With DAT 5 in use, this sentence only supplies the ground, depth, pulse and temperature
    // fields for the next DAT 5 record. Otherwise it sends a full record itself.
    if (useDat5) {
        tmpDiagFwdSpeedGround = hundredths(dat.fwdSpeedGround);
        tmpDiagAftSpeedGround = hundredths(dat.aftSpeedGround);
        tmpDiagFwdSigQualityGround = dat.fwdSigQualityGround;
        tmpDiagAftSigQualityGround = dat.aftSigQualityGround;
        tmpDiagDepthFwd = hundredths(dat.depthFwd);
        tmpDiagDepthAft = hundredths(dat.depthAft);
        tmpDiagnWaterTrackPulseLength = pulseLength;
        tmpDiagfTemperature = hundredths(dat.fTemperature);
    } else {
        sendDiagnostic({hundredths(dat.fwdSpeedWater), hundredths(dat.aftSpeedWater),
                        hundredths(dat.fwdSpeedGround), hundredths(dat.aftSpeedGround),
                        dat.fwdSigQualityWater, dat.aftSigQualityWater, dat.fwdSigQualityGround,
                        dat.aftSigQualityGround, hundredths(dat.depthFwd), hundredths(dat.depthAft),
                        pulseLength, hundredths(dat.fTemperature)});
    }
    SysVar->bTwoAxisDepth = true;
    setRawValidities(*rv2Data, dat);
    // Unlike DAT 5, all four qualities count here.
    const bool bad = !good(dat.fwdSigQualityWater) || !good(dat.aftSigQualityWater) ||
                     !good(dat.fwdSigQualityGround) || !good(dat.aftSigQualityGround);
    if (bad)
        errorCounter->badSigQualityIncrease();
    sensor_data_validator::resetInvalidValuesPresent();
    rv2Data->handleDat_4_msg(const_cast<MsgDAT*>(&dat), ts);
    showQuality(bad);
    if (!useDat5)
        emit sigCheckSpeedLimits();
    // Must come before the rate-of-turn step, which reads bSOG_fromGPS.
    chooseSogSource(ts);
    // Aft transverse speeds need a valid rate of turn; without one both are marked invalid. Aft
    // SOG is skipped when SOG was replaced by GPS.
    if (SysVar->rateOfTurn->getValidity()) {
        const float rot = SysVar->rateOfTurn->getValue();
        if (!SysVar->bSOG_fromGPS)
            rv2Data->calculateSogAft(rot);
        rv2Data->calculateStwAft(rot);
    } else {
        rv2Data->stwTraAftCallibrated.setValidity(false);
        rv2Data->sogTraAftCallibrated.setValidity(false);
    }
    // After the SOG source is chosen, because the current calculation reads bSOG_fromGPS.
    calculateCurrentRv2Data();
    SysVar->calcTraveledDistancesFromRv2data(rv2Data);
    // Last, so a pulse change applies to later sentences; this record already carried the old
    // pulse length.
    evaluateDepthMode(dat);
}

// Sensor SOG wins when valid. Otherwise GPS replaces it if the resultant GPS SOG is known. If
// neither is available, bSOG_fromGPS keeps its previous value.
void RV2_Handler::chooseSogSource(quint64 ts)
{
    if (rv2Data->sogResBoatNoCallib.getValidity()) {
        SysVar->bSOG_fromGPS = false;
        return;
    }
    if (SysVar->getSOG_R_GPS() != NMEA_NA_FLOAT) {
        rv2Data->replaceSogWithGps(ts);
        SysVar->bSOG_fromGPS = true;
    }
}

void RV2_Handler::calculateCurrentRv2Data()
{
    // USE_SOG gives no current when SOG came from GPS; otherwise it uses the calibrated sensor SOG
    // below. USE_GPS uses the GPS components directly. AUTO marks the current as GPS-based exactly
    // when SOG is.
    const auto mode = static_cast<CurrentCalculationEnum>(setup().getRv2Setup().getCurrentCorrection());
    switch (mode) {
    case USE_SOG:
        SysVar->bWC_fromGPS = false;
        if (SysVar->bSOG_fromGPS) {
            rv2Data->calculateWaterCurrent(0.0f, 0.0f, false);
            return;
        }
        break;
    case USE_GPS: {
        const float gpsLong = SysVar->getSOG_L_GPS();
        const float gpsTra = SysVar->getSOG_T_GPS();
        const bool haveGps = gpsLong != NMEA_NA_FLOAT && gpsTra != NMEA_NA_FLOAT;
        SysVar->bWC_fromGPS = haveGps;
        if (haveGps)
            rv2Data->calculateWaterCurrent(gpsLong, gpsTra, true);
        else
            rv2Data->calculateWaterCurrent(0.0f, 0.0f, false);
        return;
    }
    case AUTO_CALC:
    default:
        SysVar->bWC_fromGPS = SysVar->bSOG_fromGPS;
        break;
    }
    const float sogLong = rv2Data->sogLongBoatCallibrated.getValidity()
                              ? rv2Data->sogLongBoatCallibrated.getValue()
                              : NMEA_NA_FLOAT;
    const float sogTra = rv2Data->sogTraBoatCallibrated.getValidity()
                             ? rv2Data->sogTraBoatCallibrated.getValue()
                             : NMEA_NA_FLOAT;
    // Both components must be finite and known. Otherwise the current is invalid and no longer
    // counted as GPS-based.
    if (isNumber(sogLong) && isNumber(sogTra)) {
        rv2Data->calculateWaterCurrent(sogLong, sogTra, true);
    } else {
        SysVar->bWC_fromGPS = false;
        rv2Data->calculateWaterCurrent(0.0f, 0.0f, false);
    }
}

// The shallow check comes first, so it wins if both would fire. Each switch is logged with the two
// depths.
void RV2_Handler::evaluateDepthMode(const MsgDAT& dat)
{
    m_depthModeEvaluator->addToDepthLists(dat.depthFwd, dat.depthAft);
    if (m_depthModeEvaluator->switchToLowDepthMode()) {
        switchDepthMode(true);
        Logger::instance()->append(QStringLiteral("Depth %1 m / %2 m").arg(dat.depthFwd).arg(dat.depthAft) +
                                       QStringLiteral("  SWITCH TO LOW"),
                                   LOG_INFO);
    } else if (m_depthModeEvaluator->switchToHighDepthMode()) {
        switchDepthMode(false);
        Logger::instance()->append(QStringLiteral("Depth %1 m / %2 m").arg(dat.depthFwd).arg(dat.depthAft) +
                                       QStringLiteral("  SWITCH TO HIGH"),
                                   LOG_INFO);
    }
}

// The mode and switch count change on every call. RV2 and the sensor are touched only when the
// pulse index differs: the shallow power level in low mode, 3 in deep. No configuration is sent
// while simulating.
void RV2_Handler::switchDepthMode(bool toLow)
{
    m_depthModeEvaluator->setMode(toLow ? LOW : HIGH);
    ++m_depthModeSwitchCount;
    const RV2_Setup& rv2Setup = setup().getRv2Setup();
    RV2* rv2 = RV2::getInstance();
    const int pulse =
        toLow ? rv2Setup.getShalowWaterPingLenghtIndex() : rv2Setup.getDepthWaterPingLenghtIndex();
    if (rv2->nWaterTrackPulseLength == pulse)
        return;
    rv2->nWaterTrackPulseLength = pulse;
    rv2->nWaterTrackPowerLevel = toLow ? static_cast<int>(rv2Setup.getShallowPowerLevel()) : 3;
    if (!simulating())
        emit sigSendConfigToSensor();
}

// Recomputes the pulse for the current mode. It sends configuration only if the pulse or the
// sampling distance changed, and sets the power level only when the pulse changed.
void RV2_Handler::slotSensorSetupChanged()
{
    const RV2_Setup& rv2Setup = setup().getRv2Setup();
    RV2* rv2 = RV2::getInstance();
    const bool low = m_depthModeEvaluator->getMode() == LOW;
    const int pulse =
        low ? rv2Setup.getShalowWaterPingLenghtIndex() : rv2Setup.getDepthWaterPingLenghtIndex();
    const int sampling = rv2Setup.getSamplingDistance();
    if (pulse == rv2->nWaterTrackPulseLength && sampling == m_configuredSamplingDistance)
        return;
    if (pulse != rv2->nWaterTrackPulseLength) {
        rv2->nWaterTrackPulseLength = pulse;
        rv2->nWaterTrackPowerLevel = low ? static_cast<int>(rv2Setup.getShallowPowerLevel()) : 3;
    }
    m_configuredSamplingDistance = sampling;
    if (!simulating())
        emit sigSendConfigToSensor();
}

// The depth evaluator's legal range for raw depths, forwarded unchanged.
void RV2_Handler::setMinRawDepth(float depth)
{
    m_depthModeEvaluator->setMIN_LEGAL_VALUE(depth);
}

void RV2_Handler::setMaxRawDepth(float depth)
{
    m_depthModeEvaluator->setMAX_LEGAL_VALUE(depth);
}

// Uses the process-wide setup's current sampling distance.
MsgCFG* RV2_Handler::createCFGmsg(int systemID, const QString& outputs, int waterTrackPower)
{
    return createCFGmsg(systemID, outputs, waterTrackPower,
                        SystemSetup::getInstance()->getRv2Setup().getSamplingDistance());
}

MsgCFG* RV2_Handler::createCFGmsg(int systemID, const QString& outputs, int waterTrackPower,
                                  int samplingDistance)
{
    const RV2* rv2 = RV2::getInstance();
    // Band and mode share one field: band 1 with mode 0 gives 2, with mode 1 gives 3. Water-track
    // power comes from the caller, not from RV2.
    return new MsgCFG(systemID, (rv2->frequencyBand * 2) | rv2->mode, waterTrackPower,
                      rv2->nWaterTrackPulseLength, samplingDistance, outputs, rv2->nButtomTrackPowerLevel,
                      rv2->nButtomTrackPulseLength, rv2->nButtomTrackRangeOffset, rv2->nPingMode);
}

MsgTST* RV2_Handler::createTESTmsg(int systemID, float value, bool on, const QString& outputs)
{
    return new MsgTST(systemID, on ? TEST_ON__INJECT_FIXED : TEST_OFF__INJECT_FIXED, value,
                      QStringLiteral("00"), outputs);
}

// Turns the vector in polar form: the magnitude is kept and angleRad is added to its direction.
// For example, (1, 0) by π/2 gives about (0, 1).
QPointF RV2_Handler::rotate(float longSpeed, float traSpeed, float angleRad)
{
    const double magnitude = std::hypot(double(longSpeed), double(traSpeed));
    const double angle = std::atan2(double(traSpeed), double(longSpeed)) + double(angleRad);
    return {magnitude * std::cos(angle), magnitude * std::sin(angle)};
}

QPointF RV2_Handler::calculateSimulatedSpeed_WT(float longSpeed, float traSpeed)
{
    // Water-track speeds turn by the STW offset angle; ground speeds below turn by the
    // installation angle.
    return rotate(longSpeed, traSpeed, SystemSetup::getInstance()->getCalibration().getSTW_offsetAngleRad());
}

QPointF RV2_Handler::calculateSimulatedSpeed_SOG(float longSpeed, float traSpeed)
{
    return rotate(longSpeed, traSpeed, SystemSetup::getInstance()->getCalibration().getInstalationAngleRad());
}
