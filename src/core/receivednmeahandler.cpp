#include "receivednmeahandler.h"

#include "clock.h"
#include "commandrunner.h"
#include "handover.h"
#include "msgcommands.h"
#include "nmeamessage.h"
#include "sentences/msgack.h"
#include "sentences/msgacn.h"
#include "rv2_handler.h"
#include "sentences/msgdat.h"
#include "sentences/msgddc.h"
#include "sentences/msgicm.h"
#include "sentences/msgidm.h"
#include "sentences/msgscf.h"
#include "sentences/msgslp.h"
#include "sentences/msgver.h"
#include "systemsetup.h"
#include "systemvariables.h"

#include <QLoggingCategory>
#include <QMetaMethod>
#include <memory>

Q_LOGGING_CATEGORY(lcReceived, "core.receivednmeahandler", QtInfoMsg)

namespace {
constexpr int ErrTooLong = 74;
constexpr int ErrFormat = 76;

bool isSetupCommand(int command)
{
    return (command >= 7 && command <= 17) || command == 25 || command == 33 || command == 39 ||
           command == StandbyNegotiation;
}
} // namespace

ReceivedNmeaHandler::ReceivedNmeaHandler(SystemSetup* setup, QObject* parent)
    : QObject(parent), m_setup(setup)
{}

NmeaErrorCounter* ReceivedNmeaHandler::errorCounter()
{
    static NmeaErrorCounter* counter = new NmeaErrorCounter();
    return counter;
}

template <typename T, typename Signal> void ReceivedNmeaHandler::handOver(Signal signal, T* message)
{
    handover::handOver(this, signal, std::unique_ptr<T>(message));
}

void ReceivedNmeaHandler::handleReceived(NmeaMessage* message)
{
    if (!message)
        return;
    if (m_setup->getSystemInStandby()) {
        const auto* icm = dynamic_cast<const MsgICM*>(message);
        const bool allowed = icm && icm->errorType() == NO_ERROR &&
                             (icm->commandID == SystemStandby || icm->commandID == StandbyNegotiation);
        if (!allowed) {
            delete message;
            return;
        }
    }
    if (message->errorType() != NO_ERROR) {
        errorCounter()->emitSigError(message->errorType() == ERR_MAX_LENGTH ? ErrTooLong : ErrFormat);
        delete message;
        return;
    }
    handleMessages(message);
}

void ReceivedNmeaHandler::handleMessages(NmeaMessage* message)
{
    switch (message->messageTypeHash()) {
    case MsgICM::ICMhash:
        handleICM(static_cast<MsgICM*>(message));
        return;
    case MsgIDM::IDMhash:
        handleIDM(static_cast<MsgIDM*>(message));
        return;
    case MsgSCF::SCFhash: {
        std::unique_ptr<MsgSCF> scf(static_cast<MsgSCF*>(message));
        m_setup->updateConnectionInfo(scf->systemName, scf->ip, scf->sfi, scf->destSfi, scf->group);
        return;
    }
    case MsgVER::VERhash: {
        std::unique_ptr<MsgVER> ver(static_cast<MsgVER*>(message));
        if (ver->uniqueIdentifier == QLatin1String("Request"))
            m_setup->setSendVersionInfo(true);
        return;
    }
    case MsgDAT::DAThash:
        handleDAT(static_cast<MsgDAT*>(message));
        return;
    case MsgSLP::SLPhash:
        handOver(&ReceivedNmeaHandler::sigSendSingleOnUdpOutput, message);
        return;
    case MsgACK::ACKhash:
        handOver(&ReceivedNmeaHandler::sigAckReceived, message);
        return;
    case MsgACN::ACNhash:
        handOver(&ReceivedNmeaHandler::sigAcnReceived, message);
        return;
    case MsgDDC::DDChash:
        // A dimming command from the bridge reaches the displays only when the unit is set
        // to pass it on; status reports stay here.
        if (static_cast<MsgDDC*>(message)->statusFlag == QLatin1String("C") &&
            m_setup->getMx44Setup().getRemoteDDC() == QLatin1String("ON"))
            handOver(&ReceivedNmeaHandler::sigSendSingleOnUdpOutput, message);
        else
            delete message;
        return;
    default:
        // Sensor data, navigation inputs, alert handling and the rest join here as their
        // owners are built; until then they are dropped.
        qCDebug(lcReceived) << "not handled:" << message->messageType();
        delete message;
        return;
    }
}

void ReceivedNmeaHandler::handleICM(MsgICM* message)
{
    const int command = message->commandID;
    if (command == AUCLsetupCommand) {
        handOver(&ReceivedNmeaHandler::sigAuxSetupMessage, static_cast<NmeaMessage*>(message));
    } else if (isSetupCommand(command)) {
        handOver(&ReceivedNmeaHandler::sigSystemSetupMessage, static_cast<NmeaMessage*>(message));
    } else if (command == CalibrationCommand || command == CalibrationPointCommand ||
               command == CurrentCalibrationpoints) {
        handOver(&ReceivedNmeaHandler::sigCalibrationCommandReceived, message);
    } else if (command == SendMeConfigurationCommand) {
        emit sigSendConfigurationToDisplay(!message->msgParameters.isEmpty() &&
                                           message->msgParameters.first() != 0);
        delete message;
    } else if (command == FitnessConfirmCommand) {
        if (!message->msgParameters.isEmpty() && message->msgParameters.first() == 1)
            emit sigUserAcknowledge();
        emit sigFittnesPulseReceived();
        delete message;
    } else if (command == Reboot) {
        delete message;
        CommandRunner::run(QStringLiteral("reboot"), {});
    } else {
        delete message;
    }
}

void ReceivedNmeaHandler::setSensorDataPath(SystemVariables* sysVar, RV2_Handler* handler)
{
    m_sysVar = sysVar;
    m_rv2Handler = handler;
}

void ReceivedNmeaHandler::handleDAT(MsgDAT* message)
{
    std::unique_ptr<MsgDAT> owned(message);
    if (!m_sysVar || !m_rv2Handler)
        return;
    const SimulationParameters& simulation = m_setup->getSimulationParameters();
    // A unit or GPS simulation answers instead of the sensor; a satellite log has none.
    if ((simulation.getSimulationModeOn() && simulation.getSimulationSource() != SENSOR_FIXED_SPEED) ||
        m_setup->getRv2Setup().getOutputParamsToInt() ==
            RV2_Setup::outputParamsToInt(QLatin1String(RV2_Setup::SatLog)))
        return;
    emit sigSynchConfirmed(false);
    const auto now = static_cast<quint64>(Clock::nowMs());
    m_sysVar->sendOutputWithoutDAT = false;
    m_setup->getSensorTimer().slotIncMsgCount(1);
    if (message->systemID == 4)
        m_sysVar->msgDAT4->setNmeaMessage(message, now);
    else if (message->systemID == 5)
        m_sysVar->msgDAT5->setNmeaMessage(message, now);
    m_rv2Handler->handleDatMsg(message, now);
}

void ReceivedNmeaHandler::handleIDM(MsgIDM* message)
{
    std::unique_ptr<MsgIDM> owned(message);
    const QStringList& p = message->msgParameters;
    if (message->commandID == JBsetupCommand) {
        handOver(&ReceivedNmeaHandler::sigSystemSetupMessage, message->clone());
    } else if (message->commandID == ProprietaryHeartbeat) {
        emit sigDisplayHeartBeatReceived(p.value(0), p.value(1));
    }
}
