#include "systemsetup.h"

#include "commandrunner.h"
#include "deviceinfo.h"
#include "filereader.h"
#include "logger.h"
#include "nmeafield.h"
#include "pathresolver.h"
#include "resetlevel.h"
#include "sentences/msgicm.h"
#include "sentences/msgidm.h"
#include "sentences/msgver.h"
#include "setupvaluecheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>
#include <QStringList>
#include <cmath>

namespace {
SystemSetup* s_instance = nullptr;

const QStringList& Groups = SetupValueCheck::groupNames();

// Command 11 carries exactly this many values; anything else is an older or foreign layout.
constexpr int Rv2ParameterCount = 21;
constexpr int JbShortParameterCount = 15;
constexpr int JbParameterCount = 16;

// Values that travel as an integer count of tenths or hundredths; a missing value keeps the
// no-value marker so the display shows it as empty.
int scaled(float value, float factor)
{
    const float v = value * factor;
    if (!std::isfinite(v) || std::fabs(v) >= 2.0e9f)
        return NMEA_NA_INT;
    return static_cast<int>(v);
}

int hundredths(float value)
{
    const float v = value * 100.0f;
    if (!std::isfinite(v) || std::fabs(v) >= 2.0e9f)
        return NMEA_NA_INT;
    return static_cast<int>(std::lround(v));
}

float fromScaled(int value, float divisor)
{
    return static_cast<float>(value) / divisor;
}

QList<int> numbersOf(const QString& text, QChar separator)
{
    QList<int> numbers;
    for (const QString& part : text.split(separator)) {
        bool ok = false;
        const int n = part.toInt(&ok);
        numbers.append(ok ? n : NMEA_NA_INT);
    }
    return numbers;
}
} // namespace

bool SystemSetup::initialSetupReceived = false;

SystemSetup* SystemSetup::getInstance()
{
    if (!s_instance)
        s_instance = new SystemSetup();
    return s_instance;
}

void SystemSetup::resetInstance()
{
    delete s_instance;
    s_instance = nullptr;
    initialSetupReceived = false;
}

SystemSetup::SystemSetup(IP_handler* ipHandler, QObject* parent) : QObject(parent), Mx44Setup(ipHandler)
{
    systemType = QStringLiteral("MX_44");
    if (Rv2Setup.getOutputParams() == QLatin1String(RV2_Setup::SogOnly)) {
        const QStringList functions = Mx44AuxSetup.getFunctionNames();
        for (int i = 0; i < functions.size(); ++i) {
            if (functions[i] == QLatin1String("StwPulseOutput"))
                Mx44AuxSetup.setFunctionName(i, QStringLiteral("SogPulseOutput"));
        }
    }
    resetTimer.setSingleShot(true);
    resetTimer.setInterval(ResetTimeoutMs);
    connect(&resetTimer, &QTimer::timeout, this, &SystemSetup::slotResetTimerTimeout);
    negotiationTimer.setSingleShot(true);
    negotiationTimer.setInterval(NegotiationDelayMs);
    connect(&negotiationTimer, &QTimer::timeout, this, &SystemSetup::slotHandleStandbyChangeRequest);
    transferTimer.setSingleShot(true);
    connect(&transferTimer, &QTimer::timeout, this, &SystemSetup::checkIfTransferFinished);
    updateInfoTimer.setSingleShot(true);
    updateInfoTimer.setInterval(UpdateInfoDelayMs);
    connect(&updateInfoTimer, &QTimer::timeout, this, &SystemSetup::slotGetUpdateInfo);
    connect(&OutputChannelsSetup, &Outpu_Channels_Setup::sigChannelBaudChanged, this,
            &SystemSetup::sigChannelBaudChanged);
    AlarmIDsSetup.setStwOn(Rv2Setup.getOutputParams() == QLatin1String(RV2_Setup::SogAndStw));
    averagingUsed = NormalAvr;
}

SystemSetup::~SystemSetup()
{
    if (s_instance == this)
        s_instance = nullptr;
}

QString SystemSetup::getGroup(int index)
{
    if (index < 0 || index >= Groups.size())
        return QStringLiteral("NAVD");
    return Groups.at(index);
}

int SystemSetup::getGroupIndex(const QString& name)
{
    return static_cast<int>(Groups.indexOf(name));
}

bool SystemSetup::multicastGroupValid(const QString& name)
{
    return getGroupIndex(name) >= 0;
}

bool SystemSetup::checkInitialSetupReceived()
{
    initialSetupReceived = AlarmIDsSetup.getSetupReceivedFlag() && AlarmLimitsSetup.getSetupReceivedFlag() &&
                           Rv2Setup.getSetupReceivedFlag() && Mx44Setup.getSetupReceivedFlag() &&
                           Mx44AuxSetup.getSetupReceivedFlag() &&
                           OutputChannelsSetup.getSetupReceivedFlag() && calibCoeffs.getSetupReceivedFlag();
    return initialSetupReceived;
}

void SystemSetup::setSystemInStandby(bool standby)
{
    systemInStandby = standby;
    standbyStateConfirmed = true;
    VpK200Setup.setSystemInStandby(standby);
}

// ---------------------------------------------------------------------------------------
// Dispatch

void SystemSetup::slotSystemSetupMessage(NmeaMessage* message)
{
    if (!message)
        return;
    if (auto* icm = dynamic_cast<MsgICM*>(message)) {
        const int command = icm->commandID;
        dispatch(icm);
        delete message;
        checkInitialSetupReceived();
        emit sigSetupChanged(command);
        return;
    }
    if (auto* idm = dynamic_cast<MsgIDM*>(message)) {
        if (idm->commandID == JBsetupCommand)
            handleJbSetupMsg(idm);
        delete message;
        emit sigSetupChanged(0);
        return;
    }
    delete message;
}

void SystemSetup::dispatch(MsgICM* message)
{
    switch (message->commandID) {
    case SimulatinCommand:
        handleSimulationCommandMsg(message);
        break;
    case RestToDefault:
        handleResetMsg(message);
        break;
    case SystemStandby:
        handleSystemStandbyMsg(message);
        break;
    case JBsetupCommand:
        handleJbSetupMsg(message);
        break;
    case RV2setupCommand:
        handleRv2SetupMsg(message);
        break;
    case ALLsetupCommand:
        handleAllSetupMsg(message);
        break;
    case ALIsetupCommand:
        handleAliSetupMsg(message);
        break;
    case OCFsetupCommand:
        handleOcfSetupMsg(message);
        break;
    case CalibrationCoeffitients:
        handleCalibrationCoeffsMsg(message);
        break;
    case UpdateAvailable:
        handleUpdateMsg(message);
        break;
    case SensorTimerSetup:
        handleSensorTimerMsg(message);
        break;
    case RV2setup2Command:
        handleRv2SetupMsg2(message);
        break;
    case StandbyNegotiation:
        handleSystemStandbyNegotiationMsg(message);
        break;
    default:
        break;
    }
}

bool SystemSetup::hasParameters(const MsgICM* message, int count)
{
    const QList<int>& p = message->msgParameters;
    bool complete = p.size() >= count;
    for (int i = 0; complete && i < count; ++i)
        complete = p[i] != NMEA_NA_INT;
    if (!complete) {
        Logger::instance()->append(QStringLiteral("Setup command %1 refused: %2 values, %3 needed")
                                       .arg(message->commandID)
                                       .arg(p.size())
                                       .arg(count),
                                   LOG_WARNING);
    }
    return complete;
}

void SystemSetup::send(NmeaMessage* message)
{
    if (!message)
        return;
    // The receiver owns what it is sent; with nobody listening the answer is dropped here.
    if (isSignalConnected(QMetaMethod::fromSignal(&SystemSetup::sigSendSingleOnUdpOutput)))
        emit sigSendSingleOnUdpOutput(message);
    else
        delete message;
}

void SystemSetup::echo(const MsgICM* message)
{
    send(message->clone());
}

// The sender shows what it sent until told otherwise, so a refused command is answered with
// the stored state to put that display back in step.
void SystemSetup::refuse(const MsgICM* message, const char* reason, NmeaMessage* storedState)
{
    Logger::instance()->append(
        QStringLiteral("Setup command %1 refused: %2").arg(message->commandID).arg(QLatin1String(reason)),
        LOG_WARNING);
    send(storedState);
}

// ---------------------------------------------------------------------------------------
// Handlers

void SystemSetup::handleSimulationCommandMsg(MsgICM* message)
{
    const QList<int>& p = message->msgParameters;
    if (p.size() > SimulationParameters::POS_MARKER && p[SimulationParameters::POS_MARKER] == 5)
        return;
    if (simulationParameters.applySimulationCommand(p) != SimulationParameters::COMMAND_APPLIED) {
        refuse(message, "simulation values incomplete or out of range", nullptr);
        return;
    }
    if (p[SimulationParameters::POS_MARKER] != SimulationParameters::RequestMarker)
        return;
    const bool modeDiffers =
        simulationParameters.getSimulationModeOn() != (p[SimulationParameters::POS_SIMULATION_ON] != 0);
    if (modeDiffers && simulationParameters.getSimulationSource() == SENSOR_FIXED_SPEED)
        return;
    send(simulationParameters.simParamsChangeConfirm());
}

void SystemSetup::handleResetMsg(MsgICM* message)
{
    if (!hasParameters(message, 1))
        return;
    const int level = message->msgParameters[0];
    if (!ResetLevel::isKnown(level)) {
        refuse(message, "unknown reset level", nullptr);
        return;
    }
    auto* confirmation = static_cast<MsgICM*>(message->clone());
    while (confirmation->msgParameters.size() < 2)
        confirmation->msgParameters.append(0);
    confirmation->msgParameters[1] = CONFIRMED;
    send(confirmation);
    resetToDefault(level);
}

void SystemSetup::resetToDefault(int level)
{
    if (!ResetLevel::isKnown(level))
        return;
    AlarmIDsSetup.resetToDefault(level);
    AlarmLimitsSetup.resetToDefault(level);
    Rv2Setup.getDefaults(level);
    Mx44Setup.getDefaults(level);
    if (level >= ResetLevel::INSTALLATION) {
        emit sigMaxVesselSpeedChanged();
        calibCoeffs.getDefaults();
    }
    if (level == ResetLevel::IDENTITY) {
        OutputChannelsSetup.getDefaults();
        Mx44AuxSetup.getDefaults();
        TripTotalSetup.setTotalTrip(0.0f, 0.0f);
        sensTimer.getDefaults(level);
    }
    emit sigResetToDefaults();
}

void SystemSetup::initiateReset(int level)
{
    resetLevel = level;
    resetRequestState = REQUEST;
    resetTimer.start();
    send(new MsgICM(RestToDefault, {level, REQUEST}));
}

void SystemSetup::slotResetTimerTimeout()
{
    resetLevel = 0;
}

void SystemSetup::handleJbSetupMsg(MsgICM* message)
{
    const QList<int>& p = message->msgParameters;
    const bool shortForm = p.size() == JbShortParameterCount;
    if (!hasParameters(message, shortForm ? JbShortParameterCount : JbParameterCount)) {
        refuse(message, "main-unit setup incomplete", createJbSetupMsg());
        return;
    }
    const int hwAt = shortForm ? 13 : 14;
    const QString address = QStringLiteral("%1.%2.%3.%4").arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]);
    const QString localID =
        Mx44Setup.getLocalID().left(2) + QStringLiteral("%1").arg(p[4], 4, 10, QLatin1Char('0'));
    const QString group = getGroup(p[5]);
    const bool groupChanged = group != Mx44Setup.getGroup();
    if (groupChanged && !multicastGroupValid(group))
        return;
    const QString alarmID = QString(QChar(p[6])) + QChar(p[7]) + QString::number(p[8]);
    const QString hwVersion = QString(QChar(p[hwAt])) + QString::number(p[hwAt + 1]);
    if (p[9] < 0) {
        refuse(message, "negative serial number", createJbSetupMsg());
        return;
    }
    if (!Mx44Setup.setMx44(address, localID, group, alarmID, static_cast<quint32>(p[9]), hwVersion)) {
        refuse(message, "main-unit values out of range", createJbSetupMsg());
        return;
    }
    Mx44Setup.changeIpAddress(address);
    send(createJbSetupMsg());
    if (groupChanged)
        emit sigUpdateUDP_group();
}

void SystemSetup::handleJbSetupMsg(MsgIDM* message)
{
    const QStringList& p = message->msgParameters;
    if (p.isEmpty()) {
        Logger::instance()->append(QStringLiteral("Main-unit names refused: no unit name"), LOG_WARNING);
        return;
    }
    Mx44Setup.setUnitName(p[0]);
    if (p.size() > 2) {
        Mx44Setup.setRemoteDDC(p[1]);
        Mx44Setup.setLowSpeedGPS_Correction(p[2] == QLatin1String("ON"));
    }
    send(createJbSetupMsgIDM());
}

MsgICM* SystemSetup::createJbSetupMsg() const
{
    QList<int> p = numbersOf(Mx44Setup.getIpAddress(), QLatin1Char('.'));
    while (p.size() < 4)
        p.append(NMEA_NA_INT);
    p.resize(4);
    bool ok = false;
    const int local = Mx44Setup.getLocalID().mid(2).toInt(&ok);
    p.append(ok ? local : NMEA_NA_INT);
    p.append(getGroupIndex(Mx44Setup.getGroup()));
    const QString alarmID = Mx44Setup.getAlarmID();
    p.append(alarmID.size() > 0 ? alarmID.at(0).unicode() : NMEA_NA_INT);
    p.append(alarmID.size() > 1 ? alarmID.at(1).unicode() : NMEA_NA_INT);
    const int alarmNumber = alarmID.mid(2).toInt(&ok);
    p.append(ok ? alarmNumber : NMEA_NA_INT);
    p.append(static_cast<int>(Mx44Setup.getSerialNumber()));
    p.append(numbersOf(Mx44Setup.getSoftwareVersion(), QLatin1Char('.')));
    const QString hw = Mx44Setup.getHwVersion();
    if (hw.size() == 2) {
        p.append(hw.at(0).unicode());
        const int hwNumber = hw.mid(1).toInt(&ok);
        p.append(ok ? hwNumber : 63);
    } else {
        p.append(63);
        p.append(63);
    }
    return new MsgICM(JBsetupCommand, p);
}

MsgIDM* SystemSetup::createJbSetupMsgIDM() const
{
    return new MsgIDM(JBsetupCommand,
                      {Mx44Setup.getUnitName(), Mx44Setup.getRemoteDDC(),
                       Mx44Setup.getLowSpeedGPS_Correction() ? QStringLiteral("ON") : QStringLiteral("OFF")});
}

void SystemSetup::handleRv2SetupMsg(MsgICM* message)
{
    const QList<int>& p = message->msgParameters;
    if (p.size() != Rv2ParameterCount) {
        Logger::instance()->append(QStringLiteral("Sensor setup ignored: %1 values instead of %2")
                                       .arg(p.size())
                                       .arg(Rv2ParameterCount),
                                   LOG_WARNING);
        return;
    }
    // Positions 14, 15, 16 and 19 are only sent by this unit.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 18, 20}) {
        if (p[i] == NMEA_NA_INT) {
            refuse(message, "sensor setup value missing", createRv2SetupMsg());
            return;
        }
    }
    if (p[17] < 0 || p[17] > 2) {
        refuse(message, "unknown output parameters", createRv2SetupMsg());
        return;
    }
    const RV2_Setup_S before = Rv2Setup.getRecord();
    const QString outputBefore = Rv2Setup.getOutputParams();
    if (!Rv2Setup.setRv2(fromScaled(p[0], 10), fromScaled(p[1], 10), fromScaled(p[2], 10),
                         fromScaled(p[3], 10), fromScaled(p[4], 10), p[5], p[6], p[7], p[8] != 0, p[9] != 0,
                         p[10], p[11], fromScaled(p[12], 10), p[13] != 0)) {
        refuse(message, "sensor setup values out of range", createRv2SetupMsg());
        return;
    }
    const bool averagingChanged = before.getAveragingTime() != Rv2Setup.getAveragingTime() ||
                                  before.getLowSpeedAveragingTime() != Rv2Setup.getLowSpeedAveragingTime();
    const bool tonnageChanged = before.getTonnage() != Rv2Setup.getTonnage();
    const bool maxSpeedChanged = before.getVesselMaxSpeed() != Rv2Setup.getVesselMaxSpeed();
    if (p[20] != Rv2Setup.getSamplingDistance() && Rv2Setup.setSamplingDistance(p[20]))
        emit sigSendNewConfigToSensor();
    Rv2Setup.setNewDepthSwitch(p[18] != 0);
    Rv2Setup.setOutputParamsFromInt(p[17]);
    AlarmIDsSetup.setStwOn(Rv2Setup.getOutputParams() == QLatin1String(RV2_Setup::SogAndStw));
    if (Rv2Setup.getOutputParams() != outputBefore)
        emit sigOutputParamsChanged();
    if (maxSpeedChanged)
        emit sigMaxVesselSpeedChanged();
    if (tonnageChanged)
        Rv2Setup.applyAveragingFromTonnage();
    if (averagingChanged || tonnageChanged)
        emit sigSetAveragingPeriodS(Rv2Setup.getCurrentSogAveragingTime(averagingUsed));
    send(createRv2SetupMsg());
    if (outputBefore == QLatin1String(RV2_Setup::SatLog) &&
        Rv2Setup.getOutputParams() != QLatin1String(RV2_Setup::SatLog)) {
        Logger::instance()->append(QStringLiteral("Leaving SAT LOG mode: restarting"), LOG_INFO);
        if (m_exitHandler)
            m_exitHandler(0);
        else
            QCoreApplication::exit(0);
    }
}

MsgICM* SystemSetup::createRv2SetupMsg()
{
    const RV2_Setup& r = Rv2Setup;
    return new MsgICM(RV2setupCommand, {scaled(r.getDraft(), 10),
                                        scaled(r.getVesselMaxSpeed(), 10),
                                        scaled(r.getVesselLength(), 10),
                                        scaled(r.getSensorDistanceFromBow(), 10),
                                        scaled(r.getTonnage(), 10),
                                        r.getAveragingTime(),
                                        r.getLowSpeedAveragingTime(),
                                        r.getCurrentCorrection(),
                                        r.getStwOn() ? 1 : 0,
                                        r.getSogLostBottom() ? 1 : 0,
                                        r.getShalowWaterPingLenght(),
                                        r.getDeepWaterPingLenght(),
                                        scaled(r.getDepthPingChangeLimit(), 10),
                                        r.getUseTwoDecimals() ? 1 : 0,
                                        0,
                                        0,
                                        r.getNewSensorFirmware() ? 1 : 0,
                                        r.getOutputParamsToInt(),
                                        r.getNewDepthSwitch() ? 1 : 0,
                                        sensorFirmware213 ? 1 : 0,
                                        r.getSamplingDistance()});
}

void SystemSetup::handleRv2SetupMsg2(MsgICM* message)
{
    if (!hasParameters(message, 2)) {
        refuse(message, "averaging times incomplete", createRv2SetupMsg2());
        return;
    }
    const QList<int>& p = message->msgParameters;
    Rv2Setup.setSetup2ReceivedFlag(true);
    if ((p[0] != Rv2Setup.getStwAveragingTime() || p[1] != Rv2Setup.getStwLowSpeedAveragingTime()) &&
        !Rv2Setup.setRv2Setup2(p[0], p[1])) {
        refuse(message, "averaging times out of range", createRv2SetupMsg2());
        return;
    }
    send(createRv2SetupMsg2());
}

MsgICM* SystemSetup::createRv2SetupMsg2() const
{
    return new MsgICM(RV2setup2Command,
                      {Rv2Setup.getStwAveragingTime(), Rv2Setup.getStwLowSpeedAveragingTime()});
}

void SystemSetup::handleAllSetupMsg(MsgICM* message)
{
    if (!hasParameters(message, 8)) {
        refuse(message, "alert limits incomplete", createAllSetupMsg());
        return;
    }
    const QList<int>& p = message->msgParameters;
    if (!AlarmLimitsSetup.setAlarmLimits(fromScaled(p[0], 100), fromScaled(p[1], 100), fromScaled(p[2], 100),
                                         fromScaled(p[3], 100), fromScaled(p[4], 100), fromScaled(p[5], 100),
                                         fromScaled(p[6], 100), fromScaled(p[7], 100))) {
        refuse(message, "alert limits out of range", createAllSetupMsg());
        return;
    }
    echo(message);
}

MsgICM* SystemSetup::createAllSetupMsg() const
{
    const AlarmLimits_Setup& a = AlarmLimitsSetup;
    return new MsgICM(ALLsetupCommand,
                      {hundredths(a.getStwHighLimit()), hundredths(a.getStwLowLimit()),
                       hundredths(a.getSogHighLimit()), hundredths(a.getSogLowLimit()),
                       hundredths(a.getSpeedLevelHigh1()), hundredths(a.getSpeedLevelLow1()),
                       hundredths(a.getSpeedLevelHigh2()), hundredths(a.getSpeedLevelLow2())});
}

void SystemSetup::handleAliSetupMsg(MsgICM* message)
{
    if (!hasParameters(message, 7)) {
        refuse(message, "alert identifiers incomplete", createAliSetupMsg());
        return;
    }
    const QList<int>& p = message->msgParameters;
    if (!AlarmIDsSetup.setAlarmIDs(p[0], p[1], p[2], p[3], p[4], p[5] != 0, p[6]))
        Logger::instance()->append(QStringLiteral("Setup command 13 refused: values out of range"),
                                   LOG_WARNING);
    send(createAliSetupMsg());
}

MsgICM* SystemSetup::createAliSetupMsg() const
{
    const AlarmIDs_Setup& a = AlarmIDsSetup;
    return new MsgICM(ALIsetupCommand, {a.getStwHighAlarmID(), a.getStwLowAlarmID(), a.getSogHighAlarmID(),
                                        a.getSogLowAlarmID(), a.getSystemAlarmID(), a.getUseALR() ? 1 : 0,
                                        a.getEscalationTime()});
}

MsgICM* SystemSetup::createAuclSetupMsg() const
{
    QList<int> p;
    for (int i = 0; i < Mx44AuxSetup.getAuxCount(); ++i) {
        p.append(MX44_Aux_Setup::auxNameToInt(Mx44AuxSetup.getAuxName(i)));
        p.append(Mx44AuxSetup.getAuxDirectionInt(i));
        p.append(MX44_Aux_Setup::functionNameToInt(Mx44AuxSetup.getFunctionName(i)));
    }
    return new MsgICM(AUCLsetupCommand, p);
}

void SystemSetup::handleOcfSetupMsg(MsgICM* message)
{
    const Outpu_Channels_Setup::SetChannelResult result =
        OutputChannelsSetup.setChannel(message->msgParameters);
    if (result != Outpu_Channels_Setup::CHANNEL_APPLIED) {
        refuse(message, "output channel setup incomplete or out of range", nullptr);
        return;
    }
    echo(message);
}

void SystemSetup::handleCalibrationCoeffsMsg(MsgICM* message)
{
    if (!hasParameters(message, 11)) {
        refuse(message, "installation calibration incomplete", createCalibrationCoeffsMsg());
        return;
    }
    const QList<int>& p = message->msgParameters;
    if (!calibCoeffs.setCalibration(fromScaled(p[0], 100), fromScaled(p[1], 100), p[2] != 0,
                                    fromScaled(p[3], 100), fromScaled(p[4], 100), fromScaled(p[5], 100),
                                    fromScaled(p[6], 100), fromScaled(p[7], 100), fromScaled(p[8], 100),
                                    fromScaled(p[9], 100), p[10] != 0 ? 1 : 0)) {
        refuse(message, "installation calibration out of range", createCalibrationCoeffsMsg());
        return;
    }
    emit sigCalibrationCoefsChanged();
    echo(message);
}

MsgICM* SystemSetup::createCalibrationCoeffsMsg() const
{
    const calibration& c = calibCoeffs;
    return new MsgICM(CalibrationCoeffitients,
                      {hundredths(c.getInstalationAngle()), hundredths(c.getSTW_offsetAngleDeg()),
                       c.getIs_STW_offsetOn() ? 1 : 0, hundredths(c.getPitch()), hundredths(c.getRoll()),
                       hundredths(c.getRealTemp1()), hundredths(c.getMeasuredTemp1()),
                       hundredths(c.getRealTemp2()), hundredths(c.getMeasuredTemp2()),
                       hundredths(c.getSatLogAngleOffsetDegrees()), c.getStopOnGPS() ? 1 : 0});
}

void SystemSetup::handleSensorTimerMsg(MsgICM*)
{
    // The up-time is counted here and only ever sent; a received one changes nothing.
}

MsgICM* SystemSetup::createSensorTimerMsg() const
{
    return new MsgICM(SensorTimerSetup, sensTimer.getSensorTimerMsgParameters());
}

// ---------------------------------------------------------------------------------------
// Standby

void SystemSetup::handleSystemStandbyMsg(MsgICM* message)
{
    if (!hasParameters(message, 1))
        return;
    handleStandbyChangeRequest(static_cast<int>(message->msgParameters.size()),
                               message->msgParameters[0] != 0);
}

void SystemSetup::handleStandbyChangeRequest(int, bool standby)
{
    negotiation_requested = false;
    negotiationTimer.stop();
    send(new MsgICM(SystemStandby, {standby ? 1 : 0}));
    if (standby == systemInStandby)
        confirmSystemStandby(standby);
    else
        emit sigShotDownSensor(standby);
}

void SystemSetup::confirmSystemStandby(bool standby)
{
    setSystemInStandby(standby);
    send(new MsgICM(SystemStandby, {standby ? 1 : 0, 1}));
    emit sigStandbyConfirmed(standby);
    if (wakeUpAfterPowerOff && !standby) {
        wakeUpAfterPowerOff = false;
        send(new MsgICM(ForceDisconnect, {0, 1}));
    }
}

void SystemSetup::handleSystemStandbyNegotiationMsg(MsgICM* message)
{
    if (!hasParameters(message, 1))
        return;
    tmp_standby_value = message->msgParameters[0] != 0;
    tmp_standby_msg_length = 1;
    echo(message);
    negotiation_requested = true;
    negotiationTimer.start();
}

void SystemSetup::slotHandleStandbyChangeRequest()
{
    if (negotiation_requested)
        handleStandbyChangeRequest(tmp_standby_msg_length, tmp_standby_value);
}

void SystemSetup::requestSystemStandby(bool standby)
{
    standbyStateConfirmed = false;
    send(new MsgICM(SystemStandby, {standby ? 1 : 0}));
}

void SystemSetup::requestSystemStandbyNegotiation(bool standby)
{
    standbyStateConfirmed = false;
    send(new MsgICM(StandbyNegotiation, {standby ? 1 : 0}));
}

void SystemSetup::requestWakeUpAll()
{
    standbyStateConfirmed = false;
    send(new MsgICM(StandbyNegotiationWakeUpAll, {0}));
}

// ---------------------------------------------------------------------------------------

void SystemSetup::emitOutputParamsChanged()
{
    emit sigOutputParamsChanged();
}

void SystemSetup::emitStopLegFromSemiCalibration()
{
    emit stopLegFromSemiCalibration();
}

void SystemSetup::slotGetUpdateInfo()
{
    emit sigGetUpdateInfo();
}

// ---------------------------------------------------------------------------------------
// Periodic list, version, connection info

QList<NmeaMessage*> SystemSetup::getSetupMsgsListTosend()
{
    QList<NmeaMessage*> list;
    if (!standbyStateConfirmed) {
        send(new MsgICM(SystemStandby, {systemInStandby ? 1 : 0}));
        return list;
    }
    if (AlarmIDsSetup.getSetupReceivedFlag())
        list.append(createAliSetupMsg());
    if (AlarmLimitsSetup.getSetupReceivedFlag())
        list.append(createAllSetupMsg());
    if (Rv2Setup.getSetupReceivedFlag())
        list.append(createRv2SetupMsg());
    if (Rv2Setup.getSetup2ReceivedFlag())
        list.append(createRv2SetupMsg2());
    if (Mx44Setup.getSetupReceivedFlag()) {
        list.append(createJbSetupMsg());
        list.append(createJbSetupMsgIDM());
    }
    if (Mx44AuxSetup.getSetupReceivedFlag())
        list.append(createAuclSetupMsg());
    if (OutputChannelsSetup.getSetupReceivedFlag()) {
        for (const char* channel : {"Nmea_1", "Nmea_2", "LAN"}) {
            if (MsgICM* m = OutputChannelsSetup.getChannelSetupMessage(QLatin1String(channel)))
                list.append(m);
        }
    }
    if (calibCoeffs.getSetupReceivedFlag())
        list.append(createCalibrationCoeffsMsg());
    list.append(createSensorTimerMsg());
    return list;
}

MsgVER* SystemSetup::createVersionMsg() const
{
    return new MsgVER(1, 1, DeviceInfo::getDeviceType(), DeviceInfo::getVendorID(), Mx44Setup.getLocalID(),
                      QString::number(Mx44Setup.getSerialNumber()), DeviceInfo::getModelCode(),
                      DeviceInfo::getSoftwareRevision(), DeviceInfo::getHardwareRevision(),
                      versionMsgSequentialIdentifier);
}

void SystemSetup::updateConnectionInfo(const QString& unitName, const QString& address, const QString&,
                                       const QString& localNumber, int groupNumber)
{
    // The service software sets these together: one bad value refuses the whole set, so the
    // unit never ends up with a new identifier on an old address, or in NAVD unannounced.
    const QString canonicalAddress = SetupValueCheck::ipv4(address);
    const QString localID = SetupValueCheck::identifier(QStringLiteral("VD") + localNumber);
    const int index = groupNumber - 1;
    const char* fault = nullptr;
    if (canonicalAddress.isEmpty())
        fault = "address";
    else if (localID.isEmpty())
        fault = "local number";
    else if (!SetupValueCheck::isUnitName(unitName))
        fault = "unit name";
    else if (index < 0 || index >= Groups.size())
        fault = "group number";
    if (fault) {
        Logger::instance()->append(
            QStringLiteral("Connection info refused: bad %1").arg(QLatin1String(fault)), LOG_WARNING);
        send(createJbSetupMsg());
        return;
    }
    Mx44Setup.setIpAddress(canonicalAddress);
    Mx44Setup.setLocalID(localID);
    Mx44Setup.changeIpAddress(canonicalAddress);
    Mx44Setup.setUnitName(unitName);
    const QString group = getGroup(index);
    if (group != Mx44Setup.getGroup() && Mx44Setup.setGroup(group))
        emit sigUpdateUDP_group();
    send(createJbSetupMsg());
}

// ---------------------------------------------------------------------------------------
// Software update

void SystemSetup::slotUpdateAvailable()
{
    send(new MsgICM(UpdateAvailable, {0, m_updateSelector}));
}

void SystemSetup::slotSendUpdateTriggerToJB()
{
    send(new MsgICM(UpdateAvailable, {1, m_updateSelector}));
}

void SystemSetup::handleUpdateMsg(MsgICM* message)
{
    if (!hasParameters(message, 1))
        return;
    const QList<int>& p = message->msgParameters;
    switch (p[0]) {
    case 1:
        rewriteWholeFile(QStringLiteral("yes"), QStringLiteral("/opt/version_info/update_now"));
        break;
    case 2:
        if (!hasParameters(message, 2))
            return;
        m_updateSelector = p[1];
        if (p[1] > 1)
            sendCommandToSystem(QStringLiteral("rm"),
                                {PathResolver::resolve(QStringLiteral("/var/www/PK_R005"))});
        if (p[1] % 2 != 0) {
            startUpdate = true;
            checkIfTransferFinished();
        }
        break;
    default:
        break;
    }
}

void SystemSetup::checkIfTransferFinished()
{
    if (startUpdate) {
        if (m_ledPatternHandler)
            m_ledPatternHandler(UpdateLedPattern);
        rewriteWholeFile(QStringLiteral("yess"), QStringLiteral("/opt/version_info/update_available"));
        updateInfoTimer.start();
        startUpdate = false;
        return;
    }
    if (!checkForAppProcess(QStringLiteral("wget"))) {
        send(new MsgICM(UpdateAvailable, {2, m_updateSelector}));
        startUpdate = true;
        transferTimer.start(TransferSettleMs);
        return;
    }
    ++transferCounter;
    transferTimer.start(TransferPollMs);
}

bool SystemSetup::checkForAppProcess(const QString& name) const
{
    if (m_processCheck)
        return m_processCheck(name);
    return sendCommandToSystem(QStringLiteral("pidof"), {name}) == 0;
}

int SystemSetup::sendCommandToSystem(const QString& program, const QStringList& arguments) const
{
    const int code = CommandRunner::run(program, arguments);
    if (code < 0) {
        Logger::instance()->append(QStringLiteral("Error sending command to system:\n ") + program +
                                       QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) +
                                       QStringLiteral("Exception:\n ") + QString::number(code),
                                   LOG_WARNING);
    }
    return code;
}

bool SystemSetup::fileExists(const QString& boardPath)
{
    return FileReader::fileExists(PathResolver::resolve(boardPath));
}

// The update scripts on the board read these markers as C strings, hence the NUL.
bool SystemSetup::rewriteWholeFile(const QString& text, const QString& boardPath)
{
    const QString path = PathResolver::resolve(boardPath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return FileReader::rewriteWholeFile(path, text + QChar(0));
}
