#include "simulationparameters.h"

#include "logger.h"
#include "msgcommands.h"
#include "msgicm.h"

#include <QLoggingCategory>

#include <climits>
#include <cmath>

Q_LOGGING_CATEGORY(lcSimulation, "config.simulationparameters")

namespace {
int hundredths(float knots)
{
    if (!std::isfinite(knots) || std::fabs(knots) >= static_cast<float>(INT_MAX / 100))
        return NMEA_NA_INT;
    return static_cast<int>(std::lround(knots * 100.0f));
}
} // namespace

SimulationParameters::SimulationParameters(QObject* parent) : QObject(parent) {}

bool SimulationParameters::setSimulationSource(int source)
{
    if (source < SENSOR_FIXED_SPEED || source > GPS_SPEED)
        return false;
    simulationSource = static_cast<SimulationSource>(source);
    return true;
}

QList<int> SimulationParameters::commandParameters(int marker) const
{
    return {SimulationModeOn ? 1 : 0,
            testAlarmOutputOn ? 1 : 0,
            static_cast<int>(simulationSource),
            hundredths(fixedSpeedLong),
            hundredths(fixedSpeedTra),
            marker,
            useDat5 ? 1 : 0};
}

MsgICM* SimulationParameters::simParamsChangeRequest()
{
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
    fixedSpeedLong = static_cast<float>(parameters[POS_FIXED_SPEED_LONG]) / 100.0f;
    fixedSpeedTra = static_cast<float>(parameters[POS_FIXED_SPEED_TRA]) / 100.0f;
    const bool dat5 = parameters[POS_USE_DAT5] != 0;
    if (dat5 != useDat5) {
        useDat5 = dat5;
        emit sigSourceDatChanged(useDat5);
    }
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
    SimulationModeOn = false;
    qCDebug(lcSimulation) << "change refused, simulation off";
    emit sigSimulationParametersChanged();
}
