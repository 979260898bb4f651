/*
 * Keeps the unit's setup records and answers the setup commands that displays send. Each received
 * ICM sentence is routed by command number to a handler, which checks the command and either
 * stores it and answers with the stored state, or refuses it and answers with the state still in
 * force. Every outgoing sentence passes through send(), which hands it on by signal or deletes it.
 * Standby changes, resets and software-update steps are coordinated through the negotiator, a
 * reset timer and the update watch. A periodic list of setup sentences is built from the records
 * that have already been received.
 */
#include "systemsetup.h"

#include "commandrunner.h"
#include "default_channels_config.h"
#include "deviceinfo.h"
#include "filereader.h"
#include "logger.h"
#include "multicastgroups.h"
#include "nmeafield.h"
#include "pathresolver.h"
#include "resetlevel.h"
#include "sentences/msgicm.h"
#include "sentences/msgidm.h"
#include "sentences/msgver.h"
#include "setupvaluecheck.h"
#include "unitconverter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>
#include <QStringList>
#include <cmath>

namespace {
// Set by getInstance; cleared by resetInstance and by the destructor of that same instance.
SystemSetup* s_instance = nullptr;

// Bound during static initialisation. Index i here stands for group number i + 1 in
// updateConnectionInfo.
const QStringList& Groups = MulticastGroups::names();

} // namespace

// Recomputed after every ICM setup command and cleared together with the instance.
bool SystemSetup::initialSetupReceived = false;

// The first call creates the instance with the default arguments and no parent; later calls return
// that same instance until resetInstance.
SystemSetup* SystemSetup::getInstance()
{
    if (!s_instance)
        s_instance = new SystemSetup();
    return s_instance;
}

void SystemSetup::resetInstance()
{
    // The destructor would clear s_instance as well; it is cleared here again for the case where
    // none existed.
    delete s_instance;
    s_instance = nullptr;
    initialSetupReceived = false;
}

SystemSetup::SystemSetup(IP_handler* ipHandler, QObject* parent)
    : QObject(parent), resetTimer(this), m_negotiation(this), m_update(this), Mx44Setup(ipHandler)
{
    systemType = QStringLiteral("MX_44");
    // When the sensor record outputs SOG only, every aux line whose function is StwPulseOutput is
    // renamed to SogPulseOutput.
    if (Rv2Setup.getOutputParams() == QLatin1String(RV2_Setup::SogOnly)) {
        const QStringList functions = Mx44AuxSetup.getFunctionNames();
        for (int i = 0; i < functions.size(); ++i) {
            if (functions[i] == QLatin1String("StwPulseOutput"))
                Mx44AuxSetup.setFunctionName(i, QStringLiteral("SogPulseOutput"));
        }
    }
    resetTimer.setSingleShot(true);
    resetTimer.setInterval(ResetTimeoutMs);
    connect(&resetTimer, &UnitTimer::timeout, this, &SystemSetup::slotResetTimerTimeout);
    connect(&m_negotiation, &StandbyNegotiator::sigNegotiationDue, this,
            &SystemSetup::slotHandleStandbyChangeRequest);
    // Each update step from the watch goes out as command UpdateAvailable carrying the step and
    // the selector.
    connect(&m_update, &UpdateTransferWatch::sigSendUpdateStep, this, [this](int step, int selector) {
        send(new MsgICM(UpdateAvailable, {step, selector}));
    });
    connect(&m_update, &UpdateTransferWatch::sigUpdateInfoDue, this, &SystemSetup::slotGetUpdateInfo);
    connect(&OutputChannelsSetup, &Outpu_Channels_Setup::sigChannelBaudChanged, this,
            &SystemSetup::sigChannelBaudChanged);
    // STW alarms are on only when the sensor outputs both SOG and STW; handleRv2SetupMsg repeats
    // this after each stored sensor setup.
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
    // An index outside the list yields "NAVD" instead of an empty name: -1 or Groups.size() both
    // give "NAVD".
    if (index < 0 || index >= Groups.size())
        return QStringLiteral("NAVD");
    return Groups.at(index);
}

int SystemSetup::getGroupIndex(const QString& name)
{
    // indexOf gives -1 for a name that is not in the list, which multicastGroupValid relies on.
    return static_cast<int>(Groups.indexOf(name));
}

bool SystemSetup::multicastGroupValid(const QString& name)
{
    return getGroupIndex(name) >= 0;
}

bool SystemSetup::checkInitialSetupReceived()
{
    // True only once all seven records, calibration coefficients included, have their received
    // flag set.
    initialSetupReceived = AlarmIDsSetup.getSetupReceivedFlag() && AlarmLimitsSetup.getSetupReceivedFlag() &&
                           Rv2Setup.getSetupReceivedFlag() && Mx44Setup.getSetupReceivedFlag() &&
                           Mx44AuxSetup.getSetupReceivedFlag() &&
                           OutputChannelsSetup.getSetupReceivedFlag() && calibCoeffs.getSetupReceivedFlag();
    return initialSetupReceived;
}

void SystemSetup::setSystemInStandby(bool standby)
{
    systemInStandby = standby;
    // Marking the state confirmed lets getSetupMsgsListTosend build its full list again.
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
        // The command number is read before the sentence is deleted because sigSetupChanged
        // carries it after dispatch.
        const int command = icm->commandID;
        dispatch(icm);
        // Handlers never keep the sentence; any answer that echoes it is sent as a clone.
        delete message;
        checkInitialSetupReceived();
        emit sigSetupChanged(command);
        return;
    }
    if (auto* idm = dynamic_cast<MsgIDM*>(message)) {
        // Of the IDM sentences only the main-unit names command is handled; sigSetupChanged then
        // carries 0.
        if (idm->commandID == JBsetupCommand)
            handleJbSetupMsg(idm);
        delete message;
        emit sigSetupChanged(0);
        return;
    }
    // Sentences of any other type are deleted unanswered.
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
    case AUCLsetupCommand:
        handleAuclSetupMsg(message);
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
    // An unknown command number is ignored and gets no answer.
    default:
        break;
    }
}

bool SystemSetup::hasParameters(const MsgICM* message, int count)
{
    const QList<int>& p = message->msgParameters;
    // True when the first count values exist and none of them is the empty-field marker. Two
    // values with count 3 log "2 values, 3 needed".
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
    // Answers with a copy, since slotSystemSetupMessage deletes the original after dispatch.
    send(message->clone());
}

// The sender shows what it sent until told otherwise, so a refused command is answered with
// the stored state to put that display back in step.
void SystemSetup::refuse(const MsgICM* message, const QString& reason, NmeaMessage* storedState)
{
    Logger::instance()->append(
        QStringLiteral("Setup command %1 refused: %2").arg(message->commandID).arg(reason), LOG_WARNING);
    // A null storedState is dropped by send, so the refusal is only logged.
    send(storedState);
}

// ---------------------------------------------------------------------------------------
// Handlers

void SystemSetup::handleSimulationCommandMsg(MsgICM* message)
{
    const QList<int>& p = message->msgParameters;
    // A command with marker 5 is ignored: nothing is stored and nothing is answered.
    if (p.size() > SimulationParameters::POS_MARKER && p[SimulationParameters::POS_MARKER] == 5)
        return;
    // Compared with the mode before the command is stored: a mode change on the sensor's
    // fixed speed is confirmed once the sensor has switched, not here.
    const bool modeBefore = simulationParameters.getSimulationModeOn();
    if (simulationParameters.applySimulationCommand(p) != SimulationParameters::COMMAND_APPLIED) {
        // Passing no stored state means the display gets no answer to a refused simulation
        // command.
        refuse(message, QStringLiteral("simulation values incomplete or out of range"), nullptr);
        return;
    }
    // Only a request is answered; a confirmation or any other marker has already been stored and
    // ends here.
    if (p[SimulationParameters::POS_MARKER] != SimulationParameters::RequestMarker)
        return;
    // Example: with simulation off, a request turning it on with source 0 is stored but not
    // confirmed here.
    const bool modeDiffers = modeBefore != (p[SimulationParameters::POS_SIMULATION_ON] != 0);
    if (modeDiffers && simulationParameters.getSimulationSource() == SENSOR_FIXED_SPEED)
        return;
    send(simulationParameters.simParamsChangeConfirm());
}

void SystemSetup::handleResetMsg(MsgICM* message)
{
    if (!hasParameters(message, 1))
        return;
    const int level = message->msgParameters[0];
    // Unknown levels are answered with nothing, only logged.
    if (!ResetLevel::isKnown(level)) {
        refuse(message, QStringLiteral("unknown reset level"), nullptr);
        return;
    }
    auto* confirmation = static_cast<MsgICM*>(message->clone());
    // The answer is the received sentence with CONFIRMED as its second value, padded with 0 when
    // the display sent only the level, so {3} becomes {3, CONFIRMED}.
    while (confirmation->msgParameters.size() < 2)
        confirmation->msgParameters.append(0);
    confirmation->msgParameters[1] = CONFIRMED;
    send(confirmation);
    // The confirmation goes out before the records are reset.
    resetToDefault(level);
}

void SystemSetup::resetToDefault(int level)
{
    if (!ResetLevel::isKnown(level))
        return;
    // Alarm identifiers, limits, sensor setup and main-unit setup are reset on every known level.
    AlarmIDsSetup.resetToDefault(level);
    AlarmLimitsSetup.resetToDefault(level);
    Rv2Setup.getDefaults(level);
    Mx44Setup.getDefaults(level);
    // Levels from INSTALLATION up also reset the calibration coefficients; the maximum-speed
    // signal is emitted once the sensor record is already at its defaults.
    if (level >= ResetLevel::INSTALLATION) {
        emit sigMaxVesselSpeedChanged();
        calibCoeffs.getDefaults();
    }
    // Only IDENTITY clears the output channels, aux functions, trip totals and sensor timer.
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
    // The level is held only until the reset timer runs out; the request itself is sent at once
    // with REQUEST as its second value.
    resetLevel = level;
    resetRequestState = REQUEST;
    resetTimer.start();
    send(new MsgICM(RestToDefault, {level, REQUEST}));
}

void SystemSetup::slotResetTimerTimeout()
{
    // After the timeout resetLevel reads 0, while resetRequestState keeps its value.
    resetLevel = 0;
}

void SystemSetup::handleJbSetupMsg(MsgICM* message)
{
    const QList<int>& p = message->msgParameters;
    // A group index that names no group drops the command unanswered: the display asked for
    // a group this unit cannot join, and no answer would make sense to it.
    if (p.size() > MX44_Setup::PosGroup && p[MX44_Setup::PosGroup] != NMEA_NA_INT &&
        !multicastGroupValid(MulticastGroups::names().value(p[MX44_Setup::PosGroup]))) {
        Logger::instance()->append(
            QStringLiteral("Setup command 10 dropped: no group %1").arg(p[MX44_Setup::PosGroup]),
            LOG_WARNING);
        return;
    }
    QString fault;
    // On failure decodeSetupCommand fills fault, which the refusal logs while answering with the
    // stored setup.
    const std::optional<MX44_Setup::SetupCommandValues> values = Mx44Setup.decodeSetupCommand(p, &fault);
    if (!values) {
        refuse(message, fault, createJbSetupMsg());
        return;
    }
    // The interface first: when its configuration cannot be written, the record must keep
    // the address the unit is still reachable at.
    const QString addressBefore = Mx44Setup.getIpAddress();
    if (!Mx44Setup.changeIpAddress(values->ipAddress)) {
        refuse(message, QStringLiteral("network configuration not written"), createJbSetupMsg());
        return;
    }
    // Compared before setMx44 stores the new group, since afterwards the two would be equal.
    const bool groupChanged = values->group != Mx44Setup.getGroup();
    if (!Mx44Setup.setMx44(*values)) {
        // The address is switched back so that it still matches the record, which kept the old
        // values.
        Mx44Setup.changeIpAddress(addressBefore);
        refuse(message, QStringLiteral("main-unit setup not stored"), createJbSetupMsg());
        return;
    }
    send(createJbSetupMsg());
    // sigUpdateUDP_group is emitted after the answer has been sent, only when the group really
    // changed.
    if (groupChanged)
        emit sigUpdateUDP_group();
}

void SystemSetup::handleJbSetupMsg(MsgIDM* message)
{
    const QStringList& p = message->msgParameters;
    // The name alone, or with the dimming setting and the correction: all stored or none.
    const bool withSettings = p.size() > 2;
    if (p.isEmpty() || !Mx44Setup.setUnitNames(
                           p[0], withSettings ? std::optional<QString>(p[1]) : std::nullopt,
                           withSettings ? std::optional<bool>(p[2] == QLatin1String("ON")) : std::nullopt)) {
        Logger::instance()->append(QStringLiteral("Main-unit names refused"), LOG_WARNING);
    }
    // The stored names are answered in every case, so a refused display is put back in step.
    send(createJbSetupMsgIDM());
}

MsgICM* SystemSetup::createJbSetupMsg() const
{
    return new MsgICM(JBsetupCommand, Mx44Setup.setupCommandParameters());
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
    // Both a shorter and a longer command are ignored without an answer.
    if (p.size() != RV2_Setup::SetupCommandLength) {
        Logger::instance()->append(QStringLiteral("Sensor setup ignored: %1 values instead of %2")
                                       .arg(p.size())
                                       .arg(RV2_Setup::SetupCommandLength),
                                   LOG_WARNING);
        return;
    }
    // A copy taken before applying, so each signal below fires only for a value that really
    // changed.
    const RV2_Setup_S before = Rv2Setup.getRecord();
    const QString fault = Rv2Setup.applyCommand(p, RV2_Setup::SetupCommand, true);
    if (!fault.isEmpty()) {
        refuse(message, fault, createRv2SetupMsg());
        return;
    }
    const RV2_Setup_S& after = Rv2Setup.getRecord();
    if (after.getSamplingDistance() != before.getSamplingDistance())
        emit sigSendNewConfigToSensor();
    AlarmIDsSetup.setStwOn(after.getOutputParams() == QLatin1String(RV2_Setup::SogAndStw));
    if (after.getOutputParams() != before.getOutputParams())
        emit sigOutputParamsChanged();
    if (after.getVesselMaxSpeed() != before.getVesselMaxSpeed())
        emit sigMaxVesselSpeedChanged();
    const bool tonnageChanged = after.getTonnage() != before.getTonnage();
    // A new tonnage recomputes the averaging, which sends the second sensor setup; the first one
    // is sent further down.
    if (tonnageChanged)
        handleChangeAveragingFromTonnage(false);
    if (tonnageChanged || after.getAveragingTime() != before.getAveragingTime() ||
        after.getLowSpeedAveragingTime() != before.getLowSpeedAveragingTime())
        emit sigSetAveragingPeriodS(Rv2Setup.getCurrentSogAveragingTime(averagingUsed));
    send(createRv2SetupMsg());
    // Leaving SAT LOG mode ends the process after the answer has been queued; m_exitHandler, when
    // set, takes the place of QCoreApplication::exit.
    if (before.getOutputParams() == QLatin1String(RV2_Setup::SatLog) &&
        Rv2Setup.getOutputParams() != QLatin1String(RV2_Setup::SatLog)) {
        Logger::instance()->append(QStringLiteral("Leaving SAT LOG mode: restarting"), LOG_INFO);
        if (m_exitHandler)
            m_exitHandler(0);
        else
            QCoreApplication::exit(0);
    }
}

void SystemSetup::handleChangeAveragingFromTonnage(bool sendFirstReply)
{
    // With sendFirstReply false only the second sensor setup is sent from here.
    Rv2Setup.applyAveragingFromTonnage();
    if (sendFirstReply)
        send(createRv2SetupMsg());
    send(createRv2SetupMsg2());
}

MsgICM* SystemSetup::createRv2SetupMsg()
{
    QList<int> p = Rv2Setup.commandParameters(RV2_Setup::SetupCommand, RV2_Setup::SetupCommandLength);
    // These two positions are overwritten with firmware flags that the record's command values do
    // not carry.
    p[RV2_Setup::PosNewSensorFirmware] = Rv2Setup.getNewSensorFirmware() ? 1 : 0;
    p[RV2_Setup::PosSensorFirmware213] = sensorFirmware213 ? 1 : 0;
    return new MsgICM(RV2setupCommand, p);
}

void SystemSetup::handleRv2SetupMsg2(MsgICM* message)
{
    const QString fault = Rv2Setup.applyCommand(message->msgParameters, RV2_Setup::Setup2Command, false);
    if (!fault.isEmpty()) {
        refuse(message, fault, createRv2SetupMsg2());
        return;
    }
    // The second setup's received flag is set only after a successful apply, which adds it to the
    // periodic list.
    Rv2Setup.setSetup2ReceivedFlag(true);
    send(createRv2SetupMsg2());
}

MsgICM* SystemSetup::createRv2SetupMsg2() const
{
    return new MsgICM(RV2setup2Command, Rv2Setup.commandParameters(RV2_Setup::Setup2Command));
}

void SystemSetup::handleAllSetupMsg(MsgICM* message)
{
    const QString fault =
        AlarmLimitsSetup.applyCommand(message->msgParameters, AlarmLimits_Setup::SetupCommand, true);
    if (!fault.isEmpty()) {
        refuse(message, fault, createAllSetupMsg());
        return;
    }
    echo(message);
}

MsgICM* SystemSetup::createAllSetupMsg() const
{
    return new MsgICM(ALLsetupCommand, AlarmLimitsSetup.commandParameters(AlarmLimits_Setup::SetupCommand));
}

void SystemSetup::handleAliSetupMsg(MsgICM* message)
{
    // The ALR flag converts the identifiers, so the values go through setAlarmIDs.
    AlarmIDs_Setup_S asked(AlarmIDsSetup.getRecord());
    QString fault = CommandTable::apply(asked, message->msgParameters, AlarmIDs_Setup::SetupCommand);
    // Even a command that applies cleanly is refused when setAlarmIDs rejects it or cannot save
    // it.
    if (fault.isEmpty() &&
        !AlarmIDsSetup.setAlarmIDs(asked.getStwHighAlarmID(), asked.getStwLowAlarmID(),
                                   asked.getSogHighAlarmID(), asked.getSogLowAlarmID(),
                                   asked.getSystemAlarmID(), asked.getUseALR(), asked.getEscalationTime()))
        fault = QStringLiteral("refused by the record or not saved");
    if (!fault.isEmpty()) {
        refuse(message, fault, createAliSetupMsg());
        return;
    }
    send(createAliSetupMsg());
}

MsgICM* SystemSetup::createAliSetupMsg() const
{
    return new MsgICM(ALIsetupCommand, AlarmIDsSetup.commandParameters(AlarmIDs_Setup::SetupCommand));
}

void SystemSetup::handleAuclSetupMsg(MsgICM* message)
{
    const int count = Mx44AuxSetup.getAuxCount();
    if (!hasParameters(message, 3 * count)) {
        refuse(message, QStringLiteral("aux functions incomplete"), createAuclSetupMsg());
        return;
    }
    QStringList functions;
    for (int i = 0; i < count; ++i)
        functions.append(MX44_Aux_Setup::intToFname(message->msgParameters[3 * i + 2]));
    // Names and directions are not stored from the command; only the function list is.
    if (!Mx44AuxSetup.setFunctionNames(functions)) {
        refuse(message, QStringLiteral("aux functions not allowed"), createAuclSetupMsg());
        return;
    }
    echo(message);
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
    const QList<int>& p = message->msgParameters;
    // Only a fully applied channel is echoed; every other result falls through to the refusal.
    if (OutputChannelsSetup.setChannel(p) == Outpu_Channels_Setup::CHANNEL_APPLIED) {
        echo(message);
        return;
    }
    // The settings in force: of the channel named, or of every channel when none is.
    const QStringList& channels = Default_Channels_config::channelList;
    // The first value selects the channel by its index in the default channel list.
    const bool known = !p.isEmpty() && p[0] >= 0 && p[0] < channels.size();
    refuse(message, QStringLiteral("output channel setup incomplete or out of range"),
           known ? OutputChannelsSetup.getChannelSetupMessage(channels[p[0]]) : nullptr);
    // With no usable channel index the display gets the settings of every channel, one sentence
    // each.
    if (!known) {
        for (const QString& channel : channels)
            send(OutputChannelsSetup.getChannelSetupMessage(channel));
    }
}

void SystemSetup::handleCalibrationCoeffsMsg(MsgICM* message)
{
    const QString fault = calibCoeffs.applyCommand(message->msgParameters, calibration::SetupCommand, true);
    if (!fault.isEmpty()) {
        refuse(message, fault, createCalibrationCoeffsMsg());
        return;
    }
    emit sigCalibrationCoefsChanged();
    echo(message);
}

MsgICM* SystemSetup::createCalibrationCoeffsMsg() const
{
    QList<int> p = calibCoeffs.commandParameters(calibration::SetupCommand);
    // The offset angle is replaced by the record's degrees scaled by 100, so 1.5 degrees goes out
    // as 150.
    p[calibration::PosStwOffsetAngle] = UnitConverter::floatToInt(calibCoeffs.getSTW_offsetAngleDeg(), 100);
    return new MsgICM(CalibrationCoeffitients, p);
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
    // The message length is passed on but not used by handleStandbyChangeRequest.
    handleStandbyChangeRequest(static_cast<int>(message->msgParameters.size()),
                               message->msgParameters[0] != 0);
}

void SystemSetup::handleStandbyChangeRequest(int, bool standby)
{
    // A direct standby command overrides any negotiation that is still waiting.
    m_negotiation.cancel();
    // The requested state is echoed without the confirmation value; the confirmation is sent by
    // confirmSystemStandby.
    send(new MsgICM(SystemStandby, {standby ? 1 : 0}));
    // Already in the asked state, the change is confirmed at once; otherwise the sensor is
    // switched first and the confirmation follows that.
    if (standby == systemInStandby)
        confirmSystemStandby(standby);
    else
        emit sigShotDownSensor(standby);
}

void SystemSetup::confirmSystemStandby(bool standby)
{
    setSystemInStandby(standby);
    // The second value, 1, marks this sentence as the confirmation.
    send(new MsgICM(SystemStandby, {standby ? 1 : 0, 1}));
    emit sigStandbyConfirmed(standby);
    // After a power-off, the first confirmed wake-up sends ForceDisconnect once and then clears
    // the flag.
    if (wakeUpAfterPowerOff && !standby) {
        wakeUpAfterPowerOff = false;
        send(new MsgICM(ForceDisconnect, {0, 1}));
    }
}

void SystemSetup::handleSystemStandbyNegotiationMsg(MsgICM* message)
{
    if (!hasParameters(message, 1))
        return;
    // The proposal is echoed at once; a second one within the wait restarts the ten seconds with
    // the newer state.
    echo(message);
    m_negotiation.request(message->msgParameters[0] != 0);
}

void SystemSetup::slotHandleStandbyChangeRequest()
{
    // Checked again because a direct standby command may have cancelled the negotiation since the
    // timer fired.
    if (m_negotiation.isRequested())
        handleStandbyChangeRequest(m_negotiation.getMsgLength(), m_negotiation.getStandbyValue());
}

void SystemSetup::requestSystemStandby(bool standby)
{
    // While the state is unconfirmed the periodic list gives way to a repeated standby request.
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
    // Until confirmed the standby state is resent on each call and an empty list is returned.
    if (!standbyStateConfirmed) {
        send(new MsgICM(SystemStandby, {systemInStandby ? 1 : 0}));
        return list;
    }
    // Each record contributes only once it has been received, so defaults are never broadcast as
    // if they were set.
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
        // Only these three channels are listed; a channel without a setup sentence is skipped.
        for (const char* channel : {"Nmea_1", "Nmea_2", "LAN"}) {
            if (MsgICM* m = OutputChannelsSetup.getChannelSetupMessage(QLatin1String(channel)))
                list.append(m);
        }
    }
    if (calibCoeffs.getSetupReceivedFlag())
        list.append(createCalibrationCoeffsMsg());
    // The sensor timer goes into every list, received or not.
    list.append(createSensorTimerMsg());
    return list;
}

MsgVER* SystemSetup::createVersionMsg() const
{
    // versionMsgSequentialIdentifier is used as it stands; nothing here changes it.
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
    // The local number is prefixed with "VD", so "0101" is checked as "VD0101".
    const QString localID = SetupValueCheck::identifier(QStringLiteral("VD") + localNumber);
    // Group numbers count from 1: group 1 is index 0.
    const int index = groupNumber - 1;
    const char* fault = nullptr;
    // The first failing check is the one logged. The address is written only after every other
    // value has passed.
    if (canonicalAddress.isEmpty() || !Mx44Setup.addressFault(canonicalAddress).isEmpty())
        fault = "address";
    else if (localID.isEmpty())
        fault = "local number";
    else if (!SetupValueCheck::isUnitName(unitName))
        fault = "unit name";
    else if (index < 0 || index >= Groups.size())
        fault = "group number";
    else if (!Mx44Setup.changeIpAddress(canonicalAddress))
        fault = "network configuration, not written";
    if (fault) {
        Logger::instance()->append(
            QStringLiteral("Connection info refused: bad %1").arg(QLatin1String(fault)), LOG_WARNING);
        // A refusal is answered with the setup that is still stored.
        send(createJbSetupMsg());
        return;
    }
    const QString group = getGroup(index);
    const bool groupChanged = group != Mx44Setup.getGroup();
    // When the record cannot be stored the failure is only logged; the answer still carries the
    // stored setup.
    if (!Mx44Setup.setConnectionInfo(canonicalAddress, localID, unitName, group)) {
        Logger::instance()->append(QStringLiteral("Connection info not stored"), LOG_WARNING);
    } else if (groupChanged) {
        emit sigUpdateUDP_group();
    }
    send(createJbSetupMsg());
}

// ---------------------------------------------------------------------------------------
// Software update

void SystemSetup::slotUpdateAvailable()
{
    // Step 0 with the watch's selector announces an available update.
    send(new MsgICM(UpdateAvailable, {0, m_update.getSelector()}));
}

void SystemSetup::slotSendUpdateTriggerToJB()
{
    // Step 1 with the same selector triggers the update.
    send(new MsgICM(UpdateAvailable, {1, m_update.getSelector()}));
}

void SystemSetup::handleUpdateMsg(MsgICM* message)
{
    if (!hasParameters(message, 1))
        return;
    const QList<int>& p = message->msgParameters;
    // Step 1 marks the update as due now, step 2 reports a fetched package whose number must be
    // present, and any other step is ignored.
    switch (p[0]) {
    case 1:
        m_update.markUpdateNow();
        break;
    case 2:
        if (hasParameters(message, 2))
            m_update.packageFetched(p[1]);
        break;
    default:
        break;
    }
}

void SystemSetup::checkIfTransferFinished()
{
    m_update.checkIfTransferFinished();
}

int SystemSetup::sendCommandToSystem(const QString& program, const QStringList& arguments)
{
    const int code = CommandRunner::run(program, arguments);
    // A negative code is logged and still returned to the caller.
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
    // The board path is resolved to the host path before checking.
    return FileReader::fileExists(PathResolver::resolve(boardPath));
}

// The update scripts on the board read these markers as C strings, hence the NUL.
bool SystemSetup::rewriteWholeFile(const QString& text, const QString& boardPath)
{
    const QString path = PathResolver::resolve(boardPath);
    // Creates any missing parent folders; whether the write succeeded is reported by
    // rewriteWholeFile alone.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return FileReader::rewriteWholeFile(path, text + QChar(0));
}
