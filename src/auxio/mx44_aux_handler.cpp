/*
 * Drives the junction box's GPIO lines by function name and reports their levels to the displays.
 * The constructor makes one GPIO per configured pin, registers the inputs for interrupts and
 * starts the STW and SOG pulse timers. A pin's function is read from MX44_Aux_Setup at each use,
 * so a new table takes effect on the next drive. Outputs change through driveFunction, which
 * drives every output pin of a function, and setOutput. Timer callbacks toggle state flags and
 * restart their timer with the next interval; slotUpdateOutputs and defaulFunctionState recompute
 * each pin from those flags. After a change, reportStates hands an ICM 26 to
 * sigSendSingleOnUdpOutput.
 */
#include "mx44_aux_handler.h"

#include "gpiointerrupt.h"
#include "handover.h"
#include "logger.h"
#include "msgcommands.h"
#include "mx44_aux_handler_setup.h"
#include "mx44_aux_setup.h"
#include "nmeafield.h"
#include "sentences/msgicm.h"
#include "unittimer.h"

#include <cmath>

namespace {
// Pins are matched to functions by exact string comparison with the setup's function names, so
// these must match them as written.
const QString STW_PULSE = QStringLiteral("StwPulseOutput");
const QString SOG_PULSE = QStringLiteral("SogPulseOutput");
const QString FITNESS = QStringLiteral("FittnesOutput");
const QString ALARM_BEEP = QStringLiteral("AlarmBeepOutput");
const QString ALARM_OUTPUT = QStringLiteral("AlarmOutput");
const QString POWER_FAILURE = QStringLiteral("PowerFailureOutput");
const QString SPEED_LIMIT = QStringLiteral("SpeedLimit");
const QString SYNCH_OUT = QStringLiteral("SynchOut");
const QString PING_OUT = QStringLiteral("Ping out");
const QString MUTE_IN = QStringLiteral("Mute in");
const QString ALARM_ACK = QStringLiteral("Alarm acknowledge");
const QString ALARM_SILENCE = QStringLiteral("Alarm silence");
// Beeps in one group before the long pause.
constexpr int BeepsInGroup = 3;
// Milliseconds in an hour: dividing it by pulses per hour gives the period of one pulse.
constexpr int MsPerHour = 3600000;
} // namespace

MX44_AUX_Handler::MX44_AUX_Handler(UnitTimer* stwPulseTimer, UnitTimer* sogPulseTimer,
                                   UnitTimer* fitnessTimer, UnitTimer* beepTimer, MX44_Aux_Setup* setup,
                                   Environment environment, QObject* parent)
    : QObject(parent), auxInterrupt(std::make_unique<GpioInterrupt>()), auxSetup(setup),
      auxhandlerSetup(std::make_unique<MX44_Aux_Handler_Setup>()), outputPulseGeneratorStw(stwPulseTimer),
      outputPulseGeneratorSog(sogPulseTimer), fittnesPulseGenerator(fitnessTimer),
      alarmBeepGenerator(beepTimer), m_env(std::move(environment))
{
    // Setup direction 0 is an output and any other value an input; only inputs are registered for
    // interrupts.
    for (int i = 0; i < auxSetup->getAuxCount(); ++i) {
        const int direction = auxSetup->getAuxDirectionInt(i) == 0 ? GPIO_OUTPUT : GPIO_INPUT;
        Aux.append(GPIO(auxSetup->getPinName(i), QString::number(auxSetup->getPinNumber(i)), direction));
        m_auxNames.append(auxSetup->getAuxName(i));
        if (direction == GPIO_INPUT)
            auxInterrupt->registerInterrupt(Aux.last());
    }
    connect(auxInterrupt.get(), &GpioInterrupt::emitInterrupt, this, &MX44_AUX_Handler::slotAuxInterrupt);

    // The intervals change at every expiry; the timers repeat so that a tick skipped in
    // standby never ends the pulse train.
    for (UnitTimer* timer :
         {outputPulseGeneratorStw, outputPulseGeneratorSog, fittnesPulseGenerator, alarmBeepGenerator})
        timer->setSingleShot(false);
    connect(outputPulseGeneratorStw, &UnitTimer::timeout, this,
            &MX44_AUX_Handler::generateOutputSpeedPulseStw, Qt::DirectConnection);
    connect(outputPulseGeneratorSog, &UnitTimer::timeout, this,
            &MX44_AUX_Handler::generateOutputSpeedPulseSog, Qt::DirectConnection);
    connect(fittnesPulseGenerator, &UnitTimer::timeout, this, &MX44_AUX_Handler::generateFittnesPulse,
            Qt::DirectConnection);
    connect(alarmBeepGenerator, &UnitTimer::timeout, this, &MX44_AUX_Handler::generateAlarmBeep,
            Qt::DirectConnection);
    // Both speed pulse trains begin after FirstPulseMs. The fitness and beep timers start only
    // when their functions are triggered.
    outputPulseGeneratorStw->start(FirstPulseMs);
    outputPulseGeneratorSog->start(FirstPulseMs);
    // Puts every output in its computed state and reports once before any timer fires.
    slotUpdateOutputs();
}

MX44_AUX_Handler::~MX44_AUX_Handler() = default;

bool MX44_AUX_Handler::standby() const
{
    // With no inStandby callback the handler never counts as in standby.
    return m_env.inStandby && m_env.inStandby();
}

QString MX44_AUX_Handler::functionOf(int index) const
{
    return auxSetup->getFunctionName(index);
}

// ---------------------------------------------------------------------------------------
// Pins

void MX44_AUX_Handler::setOutput(int index, bool state, bool report)
{
    // Indices outside the pin list are ignored without a report.
    if (index < 0 || index >= Aux.size())
        return;
    // In standby every output gets the logical off state, whatever the caller asked for.
    if (standby())
        state = false;
    // The drivers invert every line except the relay's.
    Aux[index].setState(index == DirectPin ? state : !state);
    if (report)
        reportStates();
}

int MX44_AUX_Handler::driveFunction(const QString& function, bool state, bool report)
{
    int count = 0;
    for (int i = 0; i < Aux.size(); ++i) {
        // Inputs configured with the same function are skipped and not counted.
        if (Aux[i].getDirection() == GPIO_OUTPUT && functionOf(i) == function) {
            setOutput(i, state, false);
            ++count;
        }
    }
    // One report after all pins are set, and none when no output has the function.
    if (report && count > 0)
        reportStates();
    return count;
}

MsgICM* MX44_AUX_Handler::getAuxStates()
{
    QList<int> levels;
    for (GPIO& gpio : Aux)
        levels.append(gpio.getState() ? 1 : 0);
    // Only the last pin's level is flipped: pin levels 1,0,1 go out as 1,0,0.
    if (!levels.isEmpty())
        levels.last() = levels.last() == 0 ? 1 : 0;
    return new MsgICM(AuxStatesCommand, levels);
}

void MX44_AUX_Handler::reportStates()
{
    handover::handOver(this, &MX44_AUX_Handler::sigSendSingleOnUdpOutput,
                       std::unique_ptr<NmeaMessage>(getAuxStates()));
}

// A refresh drives every output with what it should show now; a pulse in progress keeps its
// phase instead of being cut short.
void MX44_AUX_Handler::slotUpdateOutputs()
{
    for (int i = 0; i < Aux.size(); ++i) {
        if (Aux[i].getDirection() != GPIO_OUTPUT)
            continue;
        const QString function = functionOf(i);
        bool state = false;
        // The alarm relay and both pulse outputs use inverted flags. The relay is on while no
        // alert is active. A pulse flag names the level the next timer call will drive, so the pin
        // now shows its inverse; this keeps a pulse in progress in phase.
        if (function == SYNCH_OUT)
            state = m_synchOn;
        else if (function == ALARM_BEEP)
            state = beepState && !m_beepSilenced;
        else if (function == POWER_FAILURE)
            state = true;
        else if (function == ALARM_OUTPUT)
            state = !m_alarmOutputState;
        else if (function == SPEED_LIMIT)
            state = m_speedLimitState;
        else if (function == STW_PULSE)
            state = !pulseOutputStateStw;
        else if (function == SOG_PULSE)
            state = !pulseOutputStateSog;
        else if (function == FITNESS)
            state = fitnessPulseState;
        setOutput(i, state, false);
    }
    reportStates();
}

void MX44_AUX_Handler::slotStandbyChanged(bool inStandby)
{
    // Entering standby stops the fitness and beep timers and clears their phase. The speed pulse
    // timers keep running, but generateSpeedPulse returns at once.
    if (inStandby) {
        alarmBeepGenerator->stop();
        fittnesPulseGenerator->stop();
        beepState = false;
        beepCount = 0;
        fitnessPulseState = false;
    } else {
        // On leaving standby, the beep pattern restarts from a fresh first beep if an alert is on,
        // and any stopped speed timer starts again after FirstPulseMs. The fitness pulse is not
        // restarted.
        if (m_alarmOutputState && !alarmBeepGenerator->isActive())
            generateAlarmBeep();
        for (UnitTimer* timer : {outputPulseGeneratorStw, outputPulseGeneratorSog}) {
            if (!timer->isActive())
                timer->start(FirstPulseMs);
        }
    }
    slotUpdateOutputs();
}

void MX44_AUX_Handler::slotSpeedPulseOutputStw(bool on)
{
    // Drives the pins directly and reports at once. The next timer toggle of that pulse train
    // overwrites the level.
    driveFunction(STW_PULSE, on, true);
}

void MX44_AUX_Handler::slotSpeedPulseOutputSog(bool on)
{
    driveFunction(SOG_PULSE, on, true);
}

void MX44_AUX_Handler::slotFittnesPulseOutput(bool on)
{
    driveFunction(FITNESS, on, true);
}

void MX44_AUX_Handler::slotAlarmBeepOutput(bool on)
{
    driveFunction(ALARM_BEEP, on, true);
}

// ---------------------------------------------------------------------------------------
// Speed and fitness pulses

int MX44_AUX_Handler::pulseGapMs(std::optional<float> speedKnots, int pulsesPerMile)
{
    // A missing or non-finite speed gives NoSpeedGapMs, which equals the gap at
    // SlowestPulsesPerHour: 3600000 / 120 - 60 = 29940 ms.
    if (!speedKnots || !std::isfinite(*speedKnots))
        return NoSpeedGapMs;
    const double product = double(pulsesPerMile) * std::fabs(double(*speedKnots));
    // Pulses per hour are capped at MsPerHour before the cast, so a huge speed cannot overflow the
    // integer. At the cap, the gap is 1 - 60 and is then raised to MinimumGapMs.
    long long pulsesPerHour = product < double(MsPerHour) ? static_cast<long long>(product) : MsPerHour;
    // Zero pulses an hour, from zero speed or zero pulses per mile, falls back to 120 so the
    // division never divides by zero.
    if (pulsesPerHour <= 0)
        pulsesPerHour = SlowestPulsesPerHour;
    // With 200 pulses per mile at 10 kn there are 2000 pulses an hour, so the gap is 3600000 /
    // 2000 - 60 = 1740 ms. A negative speed uses its magnitude.
    const long long gap = MsPerHour / pulsesPerHour - PulseLengthMs;
    // Fast trains are clamped: 1000 pulses per mile at 40 kn gives 90 - 60 = 30 ms, raised to 60
    // ms.
    return static_cast<int>(std::max<long long>(gap, MinimumGapMs));
}

void MX44_AUX_Handler::generateOutputSpeedPulseStw()
{
    generateSpeedPulse(false);
}

void MX44_AUX_Handler::generateOutputSpeedPulseSog()
{
    generateSpeedPulse(true);
}

void MX44_AUX_Handler::generateSpeedPulse(bool sog)
{
    if (standby())
        return;
    // A true state drives the pin on and holds it for PulseLengthMs. A false state ends the pulse
    // and waits the speed-dependent gap. The flag is flipped afterwards, so it always names the
    // next level.
    bool& state = sog ? pulseOutputStateSog : pulseOutputStateStw;
    UnitTimer* timer = sog ? outputPulseGeneratorSog : outputPulseGeneratorStw;
    driveFunction(sog ? SOG_PULSE : STW_PULSE, state, false);
    if (state) {
        timer->start(PulseLengthMs);
    } else {
        const std::optional<float> speed = sog ? (m_env.sogLongSpeed ? m_env.sogLongSpeed() : std::nullopt)
                                               : (m_env.stwLongSpeed ? m_env.stwLongSpeed() : std::nullopt);
        const int pulsesPerMile = auxhandlerSetup->getPulsesPerMile();
        // Warns only for SOG, when the pulse rate exceeds 60000 an hour (3600000 / 60), where the
        // raw gap would go below zero. The gap is still clamped by pulseGapMs.
        if (sog && speed &&
            double(pulsesPerMile) * std::fabs(double(*speed)) > double(MsPerHour) / PulseLengthMs) {
            Logger::instance()->append(QStringLiteral("Interval negative!!!\nLongitudinal SOG: ") +
                                           QString::number(double(*speed), 'f', 1),
                                       LOG_WARNING);
        }
        timer->start(pulseGapMs(speed, pulsesPerMile));
    }
    state = !state;
}

void MX44_AUX_Handler::generateFittnesPulse()
{
    if (standby())
        return;
    // The first call turns the pulse on and schedules the off call after fittnesPulseLenght. The
    // off call stops the timer, so each pulse needs a new trigger.
    if (!fitnessPulseState)
        fittnesPulseGenerator->start(fittnesPulseLenght);
    else
        fittnesPulseGenerator->stop();
    fitnessPulseState = !fitnessPulseState;
    driveFunction(FITNESS, fitnessPulseState, false);
}

// ---------------------------------------------------------------------------------------
// Alarm relay, beeper and speed-limit relay

void MX44_AUX_Handler::slotSetAlarmAuxOutput(bool on)
{
    // Kept in standby as well, so that leaving it shows the alert state of now.
    m_alarmOutputState = on;
    if (standby())
        return;
    // The relay gets the inverse of on, so it is logically on while no alert is active.
    driveFunction(ALARM_OUTPUT, !on, true);
    // The beep pattern starts only if its timer is idle, so repeated on calls do not restart a
    // group.
    if (on) {
        if (!alarmBeepGenerator->isActive())
            generateAlarmBeep();
    } else {
        // Switching off stops the pattern and clears its count and phase, so the next alert begins
        // with a full group.
        alarmBeepGenerator->stop();
        beepState = false;
        beepCount = 0;
        driveFunction(ALARM_BEEP, false, false);
    }
}

void MX44_AUX_Handler::generateAlarmBeep()
{
    // Each call toggles the phase. With the defaults the cycle is 600 ms on, 400 off, 600 on, 400
    // off, 600 on, then 7000 off. While silenced, the timing runs on but the pin stays low.
    if (!beepState) {
        driveFunction(ALARM_BEEP, !m_beepSilenced, false);
        alarmBeepGenerator->start(beepLenght);
    } else {
        driveFunction(ALARM_BEEP, false, false);
        if (++beepCount >= BeepsInGroup) {
            beepCount = 0;
            alarmBeepGenerator->start(beepPause);
        } else {
            alarmBeepGenerator->start(timeBetweenBeeps);
        }
    }
    beepState = !beepState;
}

void MX44_AUX_Handler::slotSilenceAlarmBeepOutput(bool silence)
{
    // Silence lasts until a call with false; the alert going off does not clear it.
    m_beepSilenced = silence;
    // A beep in progress ends at once rather than at the end of its 600 ms.
    if (silence && beepState)
        driveFunction(ALARM_BEEP, false, false);
}

void MX44_AUX_Handler::slotSetSpeedLimitAuxOutput(bool on)
{
    // The check runs with every speed; the displays hear of a change only.
    const bool changed = on != m_speedLimitState;
    m_speedLimitState = on;
    driveFunction(SPEED_LIMIT, on, changed);
}

// ---------------------------------------------------------------------------------------
// Inputs, synchronisation and ping

void MX44_AUX_Handler::slotAuxInterrupt(QString gpioName)
{
    if (standby())
        return;
    int index = -1;
    // The pin is found by the GPIO name the interrupt reports; an unknown name is ignored.
    for (int i = 0; i < Aux.size() && index < 0; ++i) {
        if (Aux[i].getGpioName() == gpioName)
            index = i;
    }
    if (index < 0)
        return;
    bool level = Aux[index].getState();
    const QString function = functionOf(index);
    if (function == MUTE_IN) {
        // The mute line is inverted before use. The inverted level is what requests
        // synchronisation, gets logged and goes out in sigAuxInterrupt.
        level = !level;
        SynchFunction(level);
        Logger::instance()->append(level ? QStringLiteral("MUTE ON") : QStringLiteral("MUTE OFF"), LOG_INFO);
    } else if (function == ALARM_ACK) {
        emit sigOnAlarmAcked();
    } else if (function == ALARM_SILENCE) {
        // The beeper is silenced here before the signal goes out.
        slotSilenceAlarmBeepOutput(true);
        emit sigOnAlarmSilenced();
    }
    // Every edge on a known pin, whatever its function, is forwarded under its aux name and
    // followed by a state report.
    emit sigAuxInterrupt(m_auxNames.value(index), level);
    reportStates();
}

// Only records the request and asks for synchronisation; the SYNCH_OUT pins change in
// slotSynchConfirmed.
void MX44_AUX_Handler::SynchFunction(bool on)
{
    if (standby())
        return;
    m_synchOn = on;
    emit sigSynchRequest(on);
}

void MX44_AUX_Handler::slotSynchConfirmed(bool state)
{
    m_synchOn = state;
    driveFunction(SYNCH_OUT, state, true);
}

void MX44_AUX_Handler::slotDatReceived(bool lowDepth)
{
    if (standby())
        return;
    // The pulse length is chosen now; the pulse itself starts pingPulseDelayInterval ms later.
    pulseCurrentLength = lowDepth ? pingPulseLowDepthLength : pingPulseNormalLength;
    UnitTimer::singleShot(pingPulseDelayInterval, this, &MX44_AUX_Handler::slotStartPingPulse);
}

void MX44_AUX_Handler::slotStartPingPulse()
{
    // The stop call is scheduled only when at least one PING_OUT pin was driven.
    if (driveFunction(PING_OUT, true, true) > 0)
        UnitTimer::singleShot(pulseCurrentLength, this, &MX44_AUX_Handler::stopPingPulse);
}

void MX44_AUX_Handler::stopPingPulse()
{
    driveFunction(PING_OUT, false, false);
}

// ---------------------------------------------------------------------------------------
// Function change (command 14)

bool MX44_AUX_Handler::defaulFunctionState(const QString& function) const
{
    // Functions not listed here, fitness and ping among them, start off.
    if (function == SYNCH_OUT)
        return m_synchOn;
    if (function == ALARM_BEEP)
        return beepState && !m_beepSilenced;
    if (function == POWER_FAILURE)
        return true;
    if (function == ALARM_OUTPUT)
        return !m_alarmOutputState;
    if (function == SPEED_LIMIT)
        return m_speedLimitState;
    if (function == STW_PULSE)
        return !pulseOutputStateStw;
    if (function == SOG_PULSE)
        return !pulseOutputStateSog;
    return false;
}

void MX44_AUX_Handler::slotAuxSetupMessage(NmeaMessage* msg)
{
    // Takes ownership at once, so the message is deleted on every return path, a non-ICM one
    // included.
    std::unique_ptr<NmeaMessage> owned(msg);
    const auto* icm = dynamic_cast<const MsgICM*>(owned.get());
    if (!icm)
        return;
    const QList<int>& p = icm->msgParameters;
    const int count = auxSetup->getAuxCount();
    QStringList functions;
    for (int i = 0; i < count; ++i) {
        // Each pin takes three parameters, with its function code at index 3 * i + 2: pin 0 reads
        // p[2], pin 1 reads p[5].
        const int at = 3 * i + 2;
        // A short list or an NMEA_NA_INT code gives an empty name, and an empty name makes the
        // whole table refused below.
        functions.append(at < p.size() && p[at] != NMEA_NA_INT ? MX44_Aux_Setup::intToFname(p[at])
                                                               : QString());
    }
    // The previous names are kept so auxConfigurationChanged can find the pins whose function
    // changed.
    const QStringList old = auxSetup->getFunctionNames();
    // A table that is incomplete or names a function a pin cannot have is refused whole, and
    // the display is told the table as it stands.
    if (functions.contains(QString()) || !auxSetup->setFunctionNames(functions)) {
        Logger::instance()->append(
            QStringLiteral("Setup command 14 refused: aux functions incomplete or not allowed"), LOG_WARNING);
    } else {
        auxConfigurationChanged(old);
        emit sigAuxFunctionsChanged();
    }
    // Accepted or refused, the table as it now stands goes back to the display whenever the
    // callback is set.
    if (m_env.auxSetupMessage)
        handover::handOver(this, &MX44_AUX_Handler::sigSendSingleOnUdpOutput,
                           std::unique_ptr<NmeaMessage>(m_env.auxSetupMessage()));
}

// Every pin whose function changed shows its new function's state at once: a pin that was the
// alarm relay must not stay in the alarm state as something else.
void MX44_AUX_Handler::auxConfigurationChanged(const QStringList& oldFunctions)
{
    bool any = false;
    for (int i = 0; i < Aux.size(); ++i) {
        const QString function = functionOf(i);
        // Compared by index with the previous names. Inputs are never driven, and unchanged pins
        // keep their level.
        if (function == oldFunctions.value(i) || Aux[i].getDirection() != GPIO_OUTPUT)
            continue;
        setOutput(i, defaulFunctionState(function), false);
        any = true;
    }
    if (any)
        reportStates();
}
