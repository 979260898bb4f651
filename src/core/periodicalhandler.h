// The unit's one-second tick: supply watch, display and sensor heartbeats, the own heartbeat,
// RV1 reads, speed-limit triggers, the output cycle when no sensor data drives it, and the
// periodic saving of trip and total. It only counts and signals; every action runs in the
// main thread on the queued signals.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>

class UnitTimer;

// Lives in its own thread on the board (moveToThread, then start() there); the state setters
// and the reset slots may be called from the main thread.
class PeriodicalHandler : public QObject
{
    Q_OBJECT
public:
    static constexpr int TickMs = 1000;
    // The supply is checked between ticks so a power loss reboots within a few tens of ms.
    static constexpr int SupplyPollMs = 20;
    static constexpr int FirstConfigurationDelayMs = 2000;
    static constexpr int HeartBeatAlarmAfter = 10;
    static constexpr int HeartBeatCountCap = 1000;
    static constexpr int SensorReloadEvery = 5;
    static constexpr int OwnHeartBeatEvery = 60;
    static constexpr int TripTotalSaveEvery = 10;
    static constexpr int SensorSilenceLedPattern = 60;

    // What the tick needs from the board; each may be empty. supplyOff is asked every
    // SupplyPollMs; onSupplyLost runs once when it answers true (sensor off, reboot);
    // readBoard runs once a tick (ADC, board temperature, identifier).
    struct Board
    {
        std::function<bool()> supplyOff;
        std::function<void()> onSupplyLost;
        std::function<void()> readBoard;
        std::function<void(int)> showLeds;
    };

    explicit PeriodicalHandler(QObject* parent = nullptr);
    ~PeriodicalHandler() override;

    void setBoard(Board board) { m_board = std::move(board); }

    // State the main thread keeps current (it owns the setup); read at each tick.
    void setStandby(bool on) { m_standby = on; }
    void setDatrEnabled(bool on) { m_datrEnabled = on; }
    void setSatLog(bool on) { m_satLog = on; }
    // A unit or GPS simulation runs (source other than the sensor's fixed speed).
    void setSimulationWithoutSensor(bool on) { m_simulationWithoutSensor = on; }

    int displayHeartBeatPeriod() const { return displayHeartBeatPeriod_; }
    int sensorHeartBeatPeriod() const { return sensorHeartBeatPeriod_; }
    int sensorSilence() const { return sensorSilence_; }
    int tickCount() const { return m_tickCount; }

public slots:
    // Starts the tick and the supply watch in the calling thread; the configuration goes to
    // the displays FirstConfigurationDelayMs later.
    void start();
    void slotTick();
    void slotPollSupply();
    void slotResetDisplayHeartBeat();
    // The sensor alarm was raised: its count restarts, so it repeats after another 11 s.
    void slotResetSensorHeartBeat();
    // A sensor data sentence arrived: the heartbeat and the silence restart, and the tick's
    // output cycle stands aside while DATR drives the cycles.
    void slotSensorDataReceived();

signals:
    void sigSendOutputMessages();
    void sigUpdateTimeouts();
    void sigPeriodicalTestAndSend();
    void sigReadRv1speed();
    void sigCheckSpeedLimits();
    void sigDisplayHeratBeatAlarm();
    void sigSensorHeratBeatAlarm();
    void sigReloadSensorRV2();
    void sigSendHeratBeatMsg();
    void sigSendConfigurationToDisplay(bool all);
    void sigSaveTripTotal();

private:
    bool supplyLost();

    Board m_board;
    UnitTimer* m_tickTimer = nullptr;
    UnitTimer* m_supplyTimer = nullptr;
    std::atomic<bool> m_standby{false};
    std::atomic<bool> m_datrEnabled{false};
    std::atomic<bool> m_satLog{false};
    std::atomic<bool> m_simulationWithoutSensor{false};
    std::atomic<int> displayHeartBeatPeriod_{0};
    std::atomic<int> sensorHeartBeatPeriod_{0};
    std::atomic<int> sensorSilence_{0};
    // Sensor data arrived since the last tick (the sensor path's "sendOutputWithoutDAT"
    // cleared); noDatForOneSec: a whole tick passed without any.
    std::atomic<bool> m_datSinceTick{false};
    bool noDatForOneSec = false;
    bool m_supplyLost = false;
    int heartBeatOutCounter = 0;
    int m_tickCount = 0;
};
