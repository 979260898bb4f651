// The simulation settings that displays change with command 7: whether the unit runs on
// simulated speeds, from which source, at which fixed speeds, and whether the system alert
// is being tested. A change a display requests is confirmed back to it.
#pragma once

#include <QList>
#include <QObject>

class MsgICM;

enum SimulationSource
{
    SENSOR_FIXED_SPEED = 0,
    MX_44_FIXED_SPEED = 1,
    GPS_SPEED = 2,
};

// Lives in the main thread (owned by the system setup).
class SimulationParameters : public QObject
{
    Q_OBJECT

public:
    // Positions of the simulation command's values.
    enum CommandPosition
    {
        POS_SIMULATION_ON = 0,
        POS_ALARM_TEST_ON = 1,
        POS_SOURCE = 2,
        POS_FIXED_SPEED_LONG = 3, // knots x 100
        POS_FIXED_SPEED_TRA = 4,  // knots x 100
        POS_MARKER = 5,
        POS_USE_DAT5 = 6,
        COMMAND_LENGTH = 7
    };
    static constexpr int RequestMarker = 1;
    static constexpr int ConfirmationMarker = 2;

    explicit SimulationParameters(QObject* parent = nullptr);

    bool getSimulationModeOn() const { return SimulationModeOn; }
    void setSimulationModeOn(bool on) { SimulationModeOn = on; }
    bool getTestAlarmOutputOn() const { return testAlarmOutputOn; }
    void setTestAlarmOutputOn(bool on) { testAlarmOutputOn = on; }
    SimulationSource getSimulationSource() const { return simulationSource; }
    void setSimulationSource(SimulationSource source) { simulationSource = source; }
    // 0 to 2; any other number is refused (false).
    bool setSimulationSource(int source);
    float getFixedSpeedLong() const { return fixedSpeedLong; }
    void setFixedSpeedLong(float knots) { fixedSpeedLong = knots; }
    float getFixedSpeedTra() const { return fixedSpeedTra; }
    void setFixedSpeedTra(float knots) { fixedSpeedTra = knots; }
    bool getChangeConfirmed() const { return changeConfirmed; }
    void setChangeConfirmed(bool confirmed) { changeConfirmed = confirmed; }
    bool getUseDat5() const { return useDat5; }
    void setUseDat5(bool use) { useDat5 = use; }

    // Command 7 with the current values and the request marker; the change now waits for
    // its confirmation. The caller owns the sentence.
    MsgICM* simParamsChangeRequest();
    // Command 7 with the current values and the confirmation marker.
    MsgICM* simParamsChangeConfirm() const;
    void emitSigSimParamsChanged();

    // Why a received simulation command was not taken.
    enum CommandResult
    {
        COMMAND_APPLIED,
        COMMAND_TOO_SHORT,     // fewer than seven values
        COMMAND_MISSING_VALUE, // an empty field
        COMMAND_BAD_SOURCE     // a source other than 0, 1 or 2
    };
    // Stores a received command 7 when all of it is usable (see slotSimulationCommand).
    CommandResult applySimulationCommand(const QList<int>& parameters);

signals:
    void sigSimulationParametersChanged();
    void sigSourceDatChanged(bool use_dat5);

public slots:
    // A received command 7: stores positions 0 to 4, stores position 6 (emitting
    // sigSourceDatChanged when it changed), takes a confirmation marker as confirming the
    // change, and emits sigSimulationParametersChanged. A short command or one with an
    // empty or unknown value is refused whole. The caller keeps the sentence.
    void slotSimulationCommand(MsgICM* message);
    // A display's answer to a requested change: refused switches simulation off.
    void slotConfirmeChange(bool reply);

private:
    QList<int> commandParameters(int marker) const;

    bool SimulationModeOn = false;
    bool testAlarmOutputOn = false;
    SimulationSource simulationSource = SENSOR_FIXED_SPEED;
    float fixedSpeedLong = 1.0f;
    float fixedSpeedTra = 1.0f;
    bool changeConfirmed = true;
    bool useDat5 = false;
};
