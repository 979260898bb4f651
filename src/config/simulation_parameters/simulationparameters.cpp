/*
 * Holds the simulation settings and turns them into, and back from, the seven values of command 7.
 * A request built here clears the confirmation until a display confirms, a confirmation is built
 * from the same values, and a received command is checked whole before any value is stored.
 * Changes are announced through sigSimulationParametersChanged, and a change of position 6 also
 * through sigSourceDatChanged.
 */
#include "simulationparameters.h"

#include "logger.h"
#include "msgcommands.h"
#include "msgicm.h"
#include "unitconverter.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSimulation, "config.simulationparameters")

namespace {
// The fixed speeds travel in hundredths of a knot.
constexpr float SpeedScale = 100.0f;
} // namespace

SimulationParameters::SimulationParameters(QObject* parent) : QObject(parent) {}

bool SimulationParameters::setSimulationSource(int source)
{
    // The enum values are contiguous, 0 to 2, so one range test refuses everything else, such as 3
    // or -1.
    if (source < SENSOR_FIXED_SPEED || source > GPS_SPEED)
        return false;
    simulationSource = static_cast<SimulationSource>(source);
    return true;
}

QList<int> SimulationParameters::commandParameters(int marker) const
{
    // The order here must match CommandPosition. Speeds are scaled by SpeedScale, so 12.5 knots
    // goes out as 1250.
    return {SimulationModeOn ? 1 : 0,
            testAlarmOutputOn ? 1 : 0,
            static_cast<int>(simulationSource),
            UnitConverter::floatToInt(fixedSpeedLong, SpeedScale),
            UnitConverter::floatToInt(fixedSpeedTra, SpeedScale),
            marker,
            useDat5 ? 1 : 0};
}

MsgICM* SimulationParameters::simParamsChangeRequest()
{
    // Stays false until slotConfirmeChange(true) or a received command carrying the confirmation
    // marker.
    changeConfirmed = false;
    return new MsgICM(SimulatinCommand, commandParameters(RequestMarker));
}

MsgICM* SimulationParameters::simParamsChangeConfirm() const
{
    return new MsgICM(SimulatinCommand, commandParameters(ConfirmationMarker));
}

void SimulationParameters::emitSigSimParamsChanged()
{
    emit sigSimulationParametersChanged();
}

SimulationParameters::CommandResult SimulationParameters::applySimulationCommand(const QList<int>& parameters)
{
    // Every check runs before the first store, so a refused command leaves every setting as it
    // was.
    if (parameters.size() < COMMAND_LENGTH)
        return COMMAND_TOO_SHORT;
    for (int i = 0; i < COMMAND_LENGTH; ++i) {
        if (parameters[i] == NMEA_NA_INT)
            return COMMAND_MISSING_VALUE;
    }
    const int source = parameters[POS_SOURCE];
    if (source < SENSOR_FIXED_SPEED || source > GPS_SPEED)
        return COMMAND_BAD_SOURCE;

    SimulationModeOn = parameters[POS_SIMULATION_ON] != 0;
    testAlarmOutputOn = parameters[POS_ALARM_TEST_ON] != 0;
    simulationSource = static_cast<SimulationSource>(source);
    fixedSpeedLong = UnitConverter::intToFloat(parameters[POS_FIXED_SPEED_LONG], SpeedScale);
    fixedSpeedTra = UnitConverter::intToFloat(parameters[POS_FIXED_SPEED_TRA], SpeedScale);
    const bool dat5 = parameters[POS_USE_DAT5] != 0;
    // sigSourceDatChanged is emitted only on a real change; the same value received twice stays
    // silent.
    if (dat5 != useDat5) {
        useDat5 = dat5;
        emit sigSourceDatChanged(useDat5);
    }
    // A request marker, or any marker other than 2, leaves the change unconfirmed.
    changeConfirmed = parameters[POS_MARKER] == ConfirmationMarker;
    emit sigSimulationParametersChanged();
    return COMMAND_APPLIED;
}

void SimulationParameters::slotSimulationCommand(MsgICM* message)
{
    if (!message)
        return;
    const CommandResult result = applySimulationCommand(message->msgParameters);
    if (result != COMMAND_APPLIED) {
        // Indexed by CommandResult. Entry 0 stands for COMMAND_APPLIED, which never reaches this
        // branch.
        static const char* const Reasons[] = {"", "too few values", "empty value", "unknown source"};
        Logger::instance()->append(
            QStringLiteral("Simulation command refused: ") + QLatin1String(Reasons[result]), LOG_WARNING);
    }
}

void SimulationParameters::slotConfirmeChange(bool reply)
{
    if (reply) {
        changeConfirmed = true;
        return;
    }
    // A refusal switches simulation off but leaves changeConfirmed and the other values as they
    // were.
    SimulationModeOn = false;
    qCDebug(lcSimulation) << "change refused, simulation off";
    emit sigSimulationParametersChanged();
}
