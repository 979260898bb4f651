// The junction box's auxiliary pins: speed pulses for STW and SOG, the fitness pulse, the
// alarm relay with its beeper pattern, the life (power-failure) output, the speed-limit relay,
// the synchronisation and ping outputs; and the inputs for mute, alert acknowledge and alert
// silence. The pin states go to the displays as ICM 26 after a change.
#pragma once

#include "gpio.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class GpioInterrupt;
class MX44_Aux_Handler_Setup;
class MX44_Aux_Setup;
class MsgICM;
class NmeaMessage;
class UnitTimer;

// Lives in the main thread; its timers are driven timers of that thread and call it directly.
// Edges come from the interrupt thread as queued signals.
class MX44_AUX_Handler : public QObject
{
    Q_OBJECT
public:
    // What the handler reads from the rest of the unit; the wiring hands it in.
    struct Environment
    {
        std::function<bool()> inStandby;
        // Longitudinal speeds in knots; empty while not valid.
        std::function<std::optional<float>()> stwLongSpeed;
        std::function<std::optional<float>()> sogLongSpeed;
        // The pin table as the displays know it (ICM 14), owned by the caller.
        std::function<MsgICM*()> auxSetupMessage;
    };

    static constexpr int PulseLengthMs = 60;
    static constexpr int FirstPulseMs = 1000;
    // Below one pulse an hour the output still pulses every 30 s.
    static constexpr int NoSpeedGapMs = 29940;
    static constexpr int SlowestPulsesPerHour = 120;
    // The line needs a visible low phase: the fastest pulse train is 60 ms on, 60 ms off.
    static constexpr int MinimumGapMs = 60;
    // The pin whose driver is not inverted (the relay of the board's third pin).
    static constexpr int DirectPin = 2;

    MX44_AUX_Handler(UnitTimer* stwPulseTimer, UnitTimer* sogPulseTimer, UnitTimer* fitnessTimer,
                     UnitTimer* beepTimer, MX44_Aux_Setup* auxSetup, Environment environment,
                     QObject* parent = nullptr);
    ~MX44_AUX_Handler() override;

    // The gap after a pulse at this speed and number of pulses per nautical mile; empty speed
    // is not valid.
    static int pulseGapMs(std::optional<float> speedKnots, int pulsesPerMile);

    // A new ICM 26 with the line level of every pin (the last one inverted), owned by the caller.
    MsgICM* getAuxStates();
    MX44_Aux_Handler_Setup& handlerSetup() { return *auxhandlerSetup; }
    int pinCount() const { return static_cast<int>(Aux.size()); }
    GPIO& pin(int index) { return Aux[index]; }
    bool alarmOutputState() const { return m_alarmOutputState; }
    bool beepSilenced() const { return m_beepSilenced; }
    bool synchOn() const { return m_synchOn; }

signals:
    void sigAuxInterrupt(QString interruptSource, bool newState);
    // The receiver owns the sentence.
    void sigSendSingleOnUdpOutput(NmeaMessage* nmeaMsg);
    void sigOnAlarmAcked();
    void sigOnAlarmSilenced();
    void sigSynch(bool synchOn);
    void sigSynchRequest(bool on);
    // A display's pin table was taken (the setup's received flag is set).
    void sigAuxFunctionsChanged();

public slots:
    void slotSpeedPulseOutputStw(bool on);
    void slotSpeedPulseOutputSog(bool on);
    void slotFittnesPulseOutput(bool on);
    void slotAlarmBeepOutput(bool on);
    void slotSilenceAlarmBeepOutput(bool silence);
    void slotSetAlarmAuxOutput(bool on);
    void slotSetSpeedLimitAuxOutput(bool on);
    void slotAuxInterrupt(QString gpioName);
    // Takes the sentence.
    void slotAuxSetupMessage(NmeaMessage* msg);
    void slotUpdateOutputs();
    // Standby drives every output inactive; leaving it restores relays, beeper and pulses.
    void slotStandbyChanged(bool standby);
    void generateOutputSpeedPulseStw();
    void generateOutputSpeedPulseSog();
    void generateFittnesPulse();
    void generateAlarmBeep();
    void stopPingPulse();
    void slotSynchConfirmed(bool state);
    void slotDatReceived(bool lowDepth);
    void slotStartPingPulse();

private:
    bool standby() const;
    void setOutput(int index, bool state, bool report);
    // Drives every pin of the function; returns how many there are.
    int driveFunction(const QString& function, bool state, bool report);
    void reportStates();
    void SynchFunction(bool on);
    void generateSpeedPulse(bool sog);
    bool defaulFunctionState(const QString& function) const;
    void auxConfigurationChanged(const QStringList& oldFunctions);
    QString functionOf(int index) const;

    QList<GPIO> Aux;
    QStringList m_auxNames;
    std::unique_ptr<GpioInterrupt> auxInterrupt;
    MX44_Aux_Setup* auxSetup;
    std::unique_ptr<MX44_Aux_Handler_Setup> auxhandlerSetup;
    UnitTimer* outputPulseGeneratorStw;
    bool pulseOutputStateStw = true;
    UnitTimer* outputPulseGeneratorSog;
    bool pulseOutputStateSog = true;
    UnitTimer* fittnesPulseGenerator;
    bool fitnessPulseState = false;
    int fittnesPulseLenght = 100;
    UnitTimer* alarmBeepGenerator;
    int beepLenght = 600;
    int timeBetweenBeeps = 400;
    int beepPause = 7000;
    int beepCount = 0;
    bool beepState = false;
    bool m_beepSilenced = false;
    int pingPulseNormalLength = 120;
    int pingPulseLowDepthLength = 120;
    int pulseCurrentLength = 120;
    int pingPulseDelayInterval = 40;
    bool m_synchOn = false;
    bool m_alarmOutputState = false;
    bool m_speedLimitState = false;
    Environment m_env;
};
