#include "mainhandler.h"

#include "errorcounter.h"
#include "gps_input.h"
#include "ip_handler.h"
#include "logger.h"
#include "msgalrs.h"
#include "msgcfg.h"
#include "msghbt.h"
#include "msgidm.h"
#include "nmeamessage.h"
#include "receivednmeahandler.h"
#include "rv2.h"
#include "rv2_handler.h"
#include "rv2datamodel.h"
#include "speedcalibrationdata.h"
#include "systemconfiguration.h"
#include "startupcontrol.h"
#include "speedcalibrationsource.h"
#include "systemsetup.h"
#include "systemvariables.h"
#include "udp_61162_450.h"
#include "udpmulticastparser.h"
#include "update_from_usb.h"
#include "usb_setup_manipulation.h"
#include "unittimer.h"
#include "utc_time.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace {
const QByteArray SYNC_PULSE("\x24\x14\x24", 3);
const QString SAT_LOG = QStringLiteral("SAT LOG");
const QString SENSOR_OUTPUTS = QStringLiteral("1110");

// The sensor's up-time is counted per data sentence, two a second, and the record would be
// rewritten as often: some 60 million writes a year on the board's flash, far beyond its
// erase endurance. Once every ten minutes is about 53,000 writes a year, which wear levelling
// spreads thinly; what is lost on a power cut is at most ten minutes of up-time, small beside
// the hours the record counts in. Setting the count from a display still writes at once.
constexpr qint64 SENSOR_UPTIME_WRITE_INTERVAL_MS = 10 * 60 * 1000;

// The sensor data models ask the process-wide speed calibration; it is asked afresh each time,
// as a new maximum speed makes the calibration build itself again.
class ProcessSpeedCalibration final : public SpeedCalibrationSource
{
public:
    float getCalbratedStw(float measured) override
    {
        return SpeedCalibrationData::getInstance()->getCalbratedStw(measured);
    }
    float getCalibratedSog(float measured) override
    {
        return SpeedCalibrationData::getInstance()->getCalibratedSog(measured);
    }
    bool allowWaterCurrentCalculation() override
    {
        return SpeedCalibrationData::getInstance()->allowWaterCurrentCalculation();
    }
};
ProcessSpeedCalibration s_speedCalibration;

void logLine(const QString& text, LogLevel level = LOG_INFO)
{
    Logger::instance()->append(text, level);
}
} // namespace

MainHandler::MainHandler(QObject* parent)
    : QObject(parent),
      sensorPower(serialReaderSensor, boardLines.line(BoardLines::SEN_OFF_PC21),
                  {[this] { return SysSetup && SysSetup->getSystemInStandby(); },
                   [this] { return SysSetup && SysSetup->getVpK200Setup().getSystemInStandby(); }})
{
    dataLoggingOn = true;
    logLine(QStringLiteral("Logger initialized!"), LOG_INFO);
    logNetworkInterfaces();
    testCounter = 0;
    wireSetup();
    wireUsb();
    wireValues();
    wireNetwork();
    wireCalibration();
    wireSensorData();
    // The sensor command thread joins here.
    wireAlerts();
    wireAux();
    // Diagnostics joins here.
    wireSerialPorts();
    wireSensorLine();
    wireBoard();

    serialReaderNmea_1.enableReceiving(true);
    serialReaderNmea_2.enableReceiving(true);
    serialReaderSensor.enableReceiving(true);

    // As a satellite-log relay the unit has no sensor to power.
    if (SysSetup->getRv2Setup().getOutputParams() != SAT_LOG)
        turnSensorOn();
}

void MainHandler::logNetworkInterfaces()
{
    ip_handler = IP_handler::getInstance();
    for (int n = 0; n < 2; ++n) {
        const NetInterface& eth = n == 0 ? ip_handler->eth0_interface : ip_handler->eth1_interface;
        if (eth.isNull())
            continue;
        const QString name = n == 0 ? QStringLiteral("ETHO") : QStringLiteral("ETH1");
        logLine(name + QStringLiteral(", IP: ") + eth.getIpAddress());
        logLine(name + QStringLiteral(", NETMASK: ") + eth.getNetmask());
        logLine(name + QStringLiteral(", MAC: ") + eth.getMacAddress());
    }
}

// The setup owner reads (or, on a first start, writes) every setup file here, before any port
// opens, so talker, decimals and unit name are the stored ones from the first line.
void MainHandler::wireSetup()
{
    SysSetup = SystemSetup::getInstance();
    Logger::instance()->setUnitName(SysSetup->getMx44Setup().getUnitName());
    connect(ReceivedNmeaHandler::errorCounter(), &NmeaErrorCounter::sigError, ErrorCounter::getInstance(),
            &ErrorCounter::slotErrors);
    receivedNmeaHandler = new ReceivedNmeaHandler(SysSetup, this);

    connect(SysSetup, &SystemSetup::sigSendSingleOnUdpOutput, this, &MainHandler::slotSendSingleOnUdpOutput);
    connect(SysSetup, &SystemSetup::sigShotDownSensor, this, &MainHandler::slotShotDownSensor);
    connect(SysSetup, &SystemSetup::sigChannelBaudChanged, this, &MainHandler::slotChannelBaudChanged);
    connect(SysSetup, &SystemSetup::sigSetupChanged, this, &MainHandler::slotSetupChanged);
    connect(receivedNmeaHandler, &ReceivedNmeaHandler::sigSystemSetupMessage, SysSetup,
            &SystemSetup::slotSystemSetupMessage);
    connect(receivedNmeaHandler, &ReceivedNmeaHandler::sigSendSingleOnUdpOutput, this,
            &MainHandler::slotSendSingleOnUdpOutput);
    connect(receivedNmeaHandler, &ReceivedNmeaHandler::sigDisplayHeartBeatReceived, this,
            &MainHandler::slotDisplayHeartBeatReceived);
}

// The current values: averaging periods and the simulation's choice of sensor data set follow
// the setup.
void MainHandler::wireValues()
{
    SysVar = SystemVariables::getInstance();
    connect(SysSetup, &SystemSetup::sigSetAveragingPeriodS, SysVar,
            &SystemVariables::slotSetAveragingPeriodS);
    connect(&SysSetup->getSimulationParameters(), &SimulationParameters::sigSourceDatChanged, SysVar,
            &SystemVariables::changeSourceDat);
}

void MainHandler::wireNetwork()
{
    connect(UdpMulticastParser::getErrorCounter(), &UdpErrorCounter::sigError, ErrorCounter::getInstance(),
            &ErrorCounter::slotErrors);
    initUdp();
    connect(&udp_interface, &udp_multicast_interface::sigDisplayHeartBeatReceived, this,
            &MainHandler::slotDisplayHeartBeatReceived);
    connect(SysSetup, &SystemSetup::sigUpdateUDP_group, this, &MainHandler::slotUpdateUDP_group);
    connect(SysSetup, &SystemSetup::sigDisconnectFromaPaired, &udp_interface,
            &udp_multicast_interface::disconnectFromPairedWrongVersion);
}

// The value store with its two sensor data models, and the sensor data handler: DAT sentences
// go from the dispatch to the handler; what it asks for (a reload, a new configuration, a
// diagnostic record to the displays) comes back here. Both models calibrate with the speed
// calibration wired just before.
void MainHandler::wireSensorData()
{
    SysVar->createDataModels(GPS_Input::getInstance());
    rv2_Handler = new RV2_Handler(SysVar, &s_speedCalibration, this);
    receivedNmeaHandler->setSensorDataPath(SysVar, rv2_Handler);
    SysSetup->getSensorTimer().setMinimumWriteIntervalMs(SENSOR_UPTIME_WRITE_INTERVAL_MS);

    connect(rv2_Handler, &RV2_Handler::sigReloadSensorRV2, this, &MainHandler::slotReloadSensorRV2);
    connect(rv2_Handler, &RV2_Handler::sigSendSingleOnUdpOutput, this,
            &MainHandler::slotSendSingleOnUdpOutput);
    connect(rv2_Handler, &RV2_Handler::sigSendConfigToSensor, this, &MainHandler::slotSendConfigToSensor);
    // Any setup change may touch what the configuration carries; the handler sends only
    // when it does.
    connect(SysSetup, &SystemSetup::sigSetupChanged, rv2_Handler, &RV2_Handler::slotSensorSetupChanged);
    connect(SysSetup, &SystemSetup::sigSendNewConfigToSensor, rv2_Handler,
            &RV2_Handler::slotSensorSetupChanged);
    connect(SysSetup, &SystemSetup::sigSetAveragingPeriodS, SysVar,
            &SystemVariables::slotSetAveragingPeriodS);
    for (RV2DataModel* model : {SysVar->rv2data, SysVar->rv2dataDat5}) {
        connect(SysSetup, &SystemSetup::sigOutputParamsChanged, model,
                &RV2DataModel::slotOutputParametersChanged);
        connect(GPS_Input::getInstance(), &GPS_Input::signalGPS_InputReceived, model,
                &RV2DataModel::handleGPS_Input);
    }
    connect(receivedNmeaHandler, &ReceivedNmeaHandler::sigSynchConfirmed, &sensorPower,
            &SensorPowerControl::slotSynchOffNmeaReceived, Qt::DirectConnection);
}

void MainHandler::wireSerialPorts()
{
    if (!initSerial())
        return;
    // The ports open at 4800; a channel set to another rate before the restart goes back to it
    // at once, or the equipment on it would read garbage until the next command 15.
    for (const QString& channel : {QStringLiteral("Nmea_1"), QStringLiteral("Nmea_2")}) {
        const int baud = SysSetup->getOutputChannelsSetup().getChannelBaudRate(channel);
        if (baud != 4800)
            slotChannelBaudChanged(channel, baud);
    }
}

void MainHandler::wireSensorLine()
{
    connect(&serialReaderSensor, &SerialSensor::receivedValidDataFromSensor, this,
            &MainHandler::slotValidSensorMsg);
    connect(&serialReaderSensor, &SerialSensor::receivedInvalidDataFromSensor, this,
            &MainHandler::slotInvalidSensorMsg);
    connect(&serialReaderSensor, &SerialSensor::sigSynchConfirmed, &sensorPower,
            &SensorPowerControl::slotSynchConfirmed, Qt::DirectConnection);
    connect(SysSetup, &SystemSetup::sigSynch, &sensorPower, &SensorPowerControl::slotSynchRequest,
            Qt::DirectConnection);
    connect(&sensorPower, &SensorPowerControl::sigSendInitialConfig, this,
            &MainHandler::sigSendInitialConfig);
    connect(&sensorPower, &SensorPowerControl::sigStandbyConfirmed, SysSetup,
            &SystemSetup::confirmSystemStandby);
    connect(&sensorPower, &SensorPowerControl::sigResumeStandbyAfterPowerOff, SysSetup, [this] {
        SysSetup->handleStandbyChangeRequest(2, true);
        SysSetup->setWakeUpAfterPowerOff(true);
    });
    connect(this, &MainHandler::sigSendInitialConfig, this, &MainHandler::sendInitialConfigNow);
    connect(this, &MainHandler::sigSendConfig, this, &MainHandler::sendConfigNow);
}

void MainHandler::wireBoard()
{
    boardLines.setStartState();
    spiExtension.init();
}

MainHandler::~MainHandler() = default;

// The calibration cuts its zones from the vessel's maximum speed and discards itself when
// that changes; building it here reads its files, or writes the factory values at first start.
void MainHandler::wireCalibration()
{
    const QPointer<SystemSetup> setup(SysSetup);
    SpeedCalibrationData::Environment environment;
    environment.vesselMaxSpeed = [setup] {
        SystemSetup* s = setup.data();
        return s ? s->getRv2Setup().getVesselMaxSpeed() : SpeedCalibrationData::FactoryMaxSpeed;
    };
    environment.outputParams = [setup] {
        SystemSetup* s = setup.data();
        return s ? s->getRv2Setup().getOutputParams() : QString();
    };
    SpeedCalibrationData::setEnvironment(environment);
    connect(SysSetup, &SystemSetup::sigMaxVesselSpeedChanged, SpeedCalibrationData::getInstance(),
            &SpeedCalibrationData::slotMaxVesselSpeedChanged, Qt::UniqueConnection);
}

bool MainHandler::initSerial()
{
    if (!serialReaderNmea_1.init("ttyS1", 4800))
        return false;
    if (!serialReaderNmea_2.init("ttyS2", 4800))
        return false;
    if (!serialReaderSensor.init("ttyS3", 4800))
        return false;
    if (!serialReaderDbgu.init("ttyS0", 115200))
        return false;
    connect(&serialReaderNmea_1, &SerialReader::receivedSerialNmea, this, &MainHandler::handleNmea_1_message,
            Qt::UniqueConnection);
    connect(&serialReaderNmea_2, &SerialReader::receivedSerialNmea, this, &MainHandler::handleNmea_2_message,
            Qt::UniqueConnection);
    connectSensorPort();
    connect(&serialReaderSensor, &SerialSensor::sigSendBinaryToUDP, &udp_interface,
            &udp_multicast_interface::slotSendBinaryToUDP, Qt::UniqueConnection);
    return true;
}

void MainHandler::initUdp()
{
    // The transport reads nothing of the setup itself: it is told the group in force, the
    // unit's identifier and whether the unit is in standby, and asks for them as it needs.
    SystemSetup* setup = SysSetup;
    UDP_61162_450::setUnitLink({[] { return SystemConfiguration::getLocalID(); },
                                [setup] { return setup->getMx44Setup().getGroup(); },
                                [setup] { return setup->getSystemInStandby(); }});
    // A network that is not up yet is joined later (the transport keeps trying).
    if (!udp_interface.init())
        logLine(QStringLiteral("Network transport not started"), LOG_ERROR);
    connect(&udp_interface, &udp_multicast_interface::sigNmeaMsgReceived, this,
            &MainHandler::slotNmeaMsgReceived);
}

void MainHandler::wireUsb()
{
    usb_setup = new USB_setup_manipulation(this);
    usb_setup->setSerialNumberSource([this] { return SysSetup->getMx44Setup().getSerialNumber(); });
    // The import is merged by the next start; this process first leaves its event loop and
    // lets go of its ports, then main starts the copy.
    usb_setup->setRestartHandler([] {
        StartupControl::requestRestart();
        QCoreApplication::exit(0);
    });
    usb_setup->connectToLogger(Logger::instance());

    usbUpdate = new Update_From_USB(this);
    usbUpdate->connectToLogger(Logger::instance());
    connect(usbUpdate, &Update_From_USB::sigUpdateAvailable, SysSetup, [this] {
        SysSetup->setUpdatePackageSelector(usbUpdate->getUpdateFor());
        SysSetup->slotUpdateAvailable();
    });
}

void MainHandler::connectSensorPort()
{
    connect(&serialReaderSensor, &SerialSensor::receivedSerialNmea, this, &MainHandler::handleSensor_message,
            Qt::UniqueConnection);
}

void MainHandler::turnSensorOn()
{
    sensorPower.turnSensorOn();
}

void MainHandler::turnSensorOff()
{
    sensorPower.turnSensorOff();
}

void MainHandler::sensorReset()
{
    sensorPower.sensorReset();
}

bool MainHandler::isSensorPowered()
{
    return sensorPower.isSensorPowered();
}

void MainHandler::slotRequestSNF()
{
    // The sensor self test of the diagnostics joins sigFirstContact once diagnostics exist.
    sensorPower.slotRequestSNF();
}

void MainHandler::slotSendInitialConfigToSensor()
{
    sensorPower.slotSendInitialConfigToSensor();
}

void MainHandler::slotSendConfigToSensor()
{
    if (!SysSetup->getSystemInStandby())
        emit sigSendConfig();
}

void MainHandler::sendInitialConfigNow()
{
    std::unique_ptr<MsgCFG> cfg(
        RV2_Handler::createCFGmsg(4, SENSOR_OUTPUTS, 1, SysSetup->getRv2Setup().getSamplingDistance()));
    serialReaderSensor.sendMessage(cfg->getMsgBuffer());
}

void MainHandler::sendConfigNow()
{
    std::unique_ptr<MsgCFG> cfg(RV2_Handler::createCFGmsg(4, SENSOR_OUTPUTS,
                                                          RV2::getInstance()->nWaterTrackPowerLevel,
                                                          SysSetup->getRv2Setup().getSamplingDistance()));
    serialReaderSensor.sendMessage(cfg->getMsgBuffer());
}

void MainHandler::slotSynchRequest(bool on)
{
    sensorPower.slotSynchRequest(on);
}

void MainHandler::slotSendMuteCommandToRV2()
{
    sensorPower.slotSendMuteCommandToRV2();
}

void MainHandler::slotSynchConfirmed(bool on)
{
    sensorPower.slotSynchConfirmed(on);
}

void MainHandler::slotSynchOffNmeaReceived(bool on)
{
    sensorPower.slotSynchOffNmeaReceived(on);
}

void MainHandler::slotSetupSynchRequest(bool on)
{
    sensorPower.slotSynchRequest(on);
}

void MainHandler::slotShotDownSensor(bool standby)
{
    sensorPower.slotShotDownSensor(standby);
}

void MainHandler::slotStandbyTurnSensorOff()
{
    sensorPower.slotStandbyTurnSensorOff();
}

void MainHandler::slotStandbyTurnSensorOn()
{
    sensorPower.slotStandbyTurnSensorOn();
}

void MainHandler::Reload_FPGA()
{
    sensorPower.Reload_FPGA();
}

void MainHandler::slotReloadSensorRV2()
{
    sensorPower.slotReloadSensorRV2();
}

void MainHandler::slotSendSyncRV1_RV2()
{
    // Only with the new-depth switch of the sensor setup, which is not loaded yet.
    const QThread::Priority previous = QThread::currentThread()->priority();
    QThread::currentThread()->setPriority(QThread::HighPriority);
    spiExtension.sendSync();
    serialReaderSensor.sendByteArray(SYNC_PULSE, true);
    QThread::currentThread()->setPriority(previous);
}

void MainHandler::slotStopSensorUart(bool stop)
{
    if (stop) {
        disconnect(&serialReaderSensor, &SerialSensor::receivedSerialNmea, this,
                   &MainHandler::handleSensor_message);
        serialReaderSensor.close();
        return;
    }
    if (!serialReaderSensor.init("ttyS3", 4800)) {
        logLine(QStringLiteral("CRITICAL ERROR, cannot reopen sensor serial port"), LOG_ERROR);
        return;
    }
    connectSensorPort();
}

void MainHandler::slotChannelBaudChanged(const QString& channel, int baud)
{
    if (!SerialLine::isAcceptedBaud(baud))
        return;
    SerialReader* reader = nullptr;
    const char* device = nullptr;
    if (channel == QLatin1String("Nmea_1")) {
        reader = &serialReaderNmea_1;
        device = "ttyS1";
    } else if (channel == QLatin1String("Nmea_2")) {
        reader = &serialReaderNmea_2;
        device = "ttyS2";
    } else {
        return;
    }
    reader->close();
    if (!reader->init(device, baud))
        logLine(QStringLiteral("FAILED!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!1111111111"), LOG_ERROR);
}

void MainHandler::slotSendOnNmeaOutput(int channel, NmeaMessage* message)
{
    std::unique_ptr<NmeaMessage> owned(message);
    if (!owned)
        return;
    const QString text = owned->getMsgBuffer();
    switch (channel) {
    case 1:
        serialReaderNmea_1.sendMessage(text);
        break;
    case 2:
        serialReaderNmea_2.sendMessage(text);
        break;
    case 3:
        serialReaderSensor.sendMessage(text);
        break;
    default:
        break;
    }
}

void MainHandler::handleNmea_1_message(NmeaMessage* message)
{
    receivedNmeaHandler->handleReceived(message);
}

void MainHandler::handleNmea_2_message(NmeaMessage* message)
{
    receivedNmeaHandler->handleReceived(message);
}

void MainHandler::handleSensor_message(NmeaMessage* message)
{
    receivedNmeaHandler->handleReceived(message);
}

void MainHandler::slotValidSensorMsg()
{
    ++OK_sensor_NMEA_count;
}

void MainHandler::slotInvalidSensorMsg()
{
    ++NOK_sensor_NMEA_count;
}

void MainHandler::slotSendSingleOnUdpOutput(NmeaMessage* message)
{
    if (message)
        udp_interface.slotSendSingleMsg(message, true);
}

void MainHandler::slotSendGroupOnUdpOutput(QList<NmeaMessage*> messages)
{
    if (!messages.isEmpty())
        udp_interface.slotSendListOfMsgs(messages, true);
}

void MainHandler::slotUpdateUDP_group()
{
    udp_interface.updateUdpGroup();
}

void MainHandler::slotNmeaMsgReceived(NmeaMessage* message)
{
    receivedNmeaHandler->handleReceived(message);
}

// Only a paired display's heartbeat counts; it ends a display-lost alert.
void MainHandler::slotDisplayHeartBeatReceived(const QString& displaySfi, const QString& displayMac)
{
    if (!udp_interface.isDisplayConnected(displaySfi, displayMac))
        return;
    if (displayHeartBeatAlarmOn) {
        displayHeartBeatAlarmOn = false;
        alarmController->exitSystemAlarm(SYS_DISPLAY_LOST);
    }
    emit sigResetDisplayHeartBeat();
}

void MainHandler::slotDisplayHeratBeatAlarm()
{
    if (SysSetup->getSystemInStandby()) {
        emit sigResetDisplayHeartBeat();
        return;
    }
    if (SysSetup->getAlarmIDsSetup().getSystemAlarmID() == 0) {
        if (displayHeartBeatAlarmOn) {
            displayHeartBeatAlarmOn = false;
            alarmController->exitSystemAlarm(SYS_DISPLAY_LOST);
        }
        return;
    }
    if (displayHeartBeatAlarmOn)
        return;
    displayHeartBeatAlarmOn = true;
    alarmController->setSystemAlarm(SYS_DISPLAY_LOST);
    udp_interface.disconnectFromPaired();
}

void MainHandler::slotSendHeratBeatMsg()
{
    if (SysSetup->getSystemInStandby())
        return;
    constexpr int HeartBeatPeriodS = 60;
    constexpr int HeartBeatSequence = 10;
    MsgHBT hbt(HeartBeatPeriodS, QStringLiteral("A"), heartBeatOutCounter);
    heartBeatOutCounter = (heartBeatOutCounter + 1) % HeartBeatSequence;
    slotSendOnNmeaOutput(1, hbt.clone());
    slotSendOnNmeaOutput(2, hbt.clone());
    slotSendSingleOnUdpOutput(hbt.clone());
    slotSendSingleOnUdpOutput(new MsgIDM(
        ProprietaryHeartbeat, {udp_interface.getLocalSfi(), ip_handler->eth0_interface.getMacAddress()}));
}

void MainHandler::slotPeriodicalTestAndSend()
{
    alarmController->periodicalTestAndSend();
}

void MainHandler::slotUpdateTimeouts()
{
    SysVar->slotTimeCounter();
    auxhandler->slotUpdateOutputs();
}

void MainHandler::handleUser_or_AUX_Ack()
{
    alarmController->handleUserACK();
}

void MainHandler::handleUser_or_AUX_AlarmSilence()
{
    alarmController->handleUserAlarmSilence();
}

void MainHandler::slotSendTST(const QString& command, float, float)
{
    if (SysSetup->getSystemInStandby())
        return;
    // The sensor demonstration and the simulated sources join here with the simulator.
    if (command == QLatin1String("AlarmStart")) {
        alarmTestOn = true;
        alarmController->setSystemAlarm(SYS_ALARM_TEST);
    } else if (command == QLatin1String("AlarmStop")) {
        alarmTestOn = false;
        alarmController->exitSystemAlarm(SYS_ALARM_TEST);
    }
}

bool MainHandler::isSensorDemoActive() const
{
    const SimulationParameters& sim = SysSetup->getSimulationParameters();
    return sim.getSimulationModeOn() && sim.getChangeConfirmed();
}

// The alert controller reads the alert setups, the channels' alert outputs and the unit's
// alert destination; its sentences leave through the unit's send slots.
void MainHandler::wireAlerts()
{
    AlarmController::Environment env;
    env.ids = &SysSetup->getAlarmIDsSetup();
    env.limits = &SysSetup->getAlarmLimitsSetup();
    env.channels = &SysSetup->getOutputChannelsSetup();
    const QPointer<SystemSetup> setup(SysSetup);
    env.alarmDestination = [setup] {
        SystemSetup* s = setup.data();
        return s ? s->getMx44Setup().getAlarmID() : QString();
    };
    env.testAlarmOutputOn = [setup] {
        SystemSetup* s = setup.data();
        return s ? s->getSimulationParameters().getTestAlarmOutputOn() : false;
    };
    env.simulatorType = [this] {
        if (isSensorDemoActive())
            return 1;
        if (alarmTestOn)
            return 2;
        return synchOnState() ? 3 : 0;
    };
    env.timeStamp = [] { return UTC_Time::getTimeStample(); };
    alarmController = std::make_unique<AlarmController>(env);
    connect(alarmController.get(), &AlarmController::sigSendSingleOnUdp, this,
            &MainHandler::slotSendSingleOnUdpOutput);
    connect(alarmController.get(), &AlarmController::sigSendOnNmeaOutput, this,
            &MainHandler::slotSendOnNmeaOutput);
    connect(receivedNmeaHandler, &ReceivedNmeaHandler::sigAckReceived, alarmController.get(),
            &AlarmController::handleACK);
    connect(receivedNmeaHandler, &ReceivedNmeaHandler::sigAcnReceived, alarmController.get(),
            &AlarmController::handleACN);
    connect(receivedNmeaHandler, &ReceivedNmeaHandler::sigUserAcknowledge, this,
            &MainHandler::handleUser_or_AUX_Ack);

    // The alert test of the simulation command; the simulator takes this over once it exists.
    testAlarmOutputSeen = SysSetup->getSimulationParameters().getTestAlarmOutputOn();
    connect(&SysSetup->getSimulationParameters(), &SimulationParameters::sigSimulationParametersChanged, this,
            [this] {
                const bool on = SysSetup->getSimulationParameters().getTestAlarmOutputOn();
                if (on == testAlarmOutputSeen)
                    return;
                testAlarmOutputSeen = on;
                slotSendTST(on ? QStringLiteral("AlarmStart") : QStringLiteral("AlarmStop"), 0.0f, 0.0f);
            });
}

// The aux pins follow the alerts (relays, beeper), the sensor path (ping, mute) and standby;
// their inputs acknowledge and silence alerts and ask for mute.
void MainHandler::wireAux()
{
    outputPulseGeneratorStw = new UnitTimer(this);
    outputPulseGeneratorSog = new UnitTimer(this);
    fittnesPulseGenerator = new UnitTimer(this);
    alarmBeepGenerator = new UnitTimer(this);
    MX44_AUX_Handler::Environment env;
    const QPointer<SystemSetup> setup(SysSetup);
    env.inStandby = [setup] {
        SystemSetup* s = setup.data();
        return s ? s->getSystemInStandby() : false;
    };
    // The longitudinal speeds of the current data model join here with the sensor data model;
    // until then the outputs pulse as without a valid speed.
    env.stwLongSpeed = [] { return std::optional<float>(); };
    env.sogLongSpeed = [] { return std::optional<float>(); };
    env.auxSetupMessage = [setup]() -> MsgICM* {
        SystemSetup* s = setup.data();
        return s ? s->createAuclSetupMsg() : nullptr;
    };
    auxhandler = std::make_unique<MX44_AUX_Handler>(outputPulseGeneratorStw, outputPulseGeneratorSog,
                                                    fittnesPulseGenerator, alarmBeepGenerator,
                                                    &SysSetup->getMx44AuxSetup(), env);
    MX44_AUX_Handler* aux = auxhandler.get();
    connect(alarmController.get(), &AlarmController::sigSetAlarmAuxOutput, aux,
            &MX44_AUX_Handler::slotSetAlarmAuxOutput);
    connect(alarmController.get(), &AlarmController::sigSetSpeedLimitAuxOutput, aux,
            &MX44_AUX_Handler::slotSetSpeedLimitAuxOutput);
    connect(alarmController.get(), &AlarmController::sigSilenceAlarmBeepOutput, aux,
            &MX44_AUX_Handler::slotSilenceAlarmBeepOutput);
    connect(receivedNmeaHandler, &ReceivedNmeaHandler::sigAuxSetupMessage, aux,
            &MX44_AUX_Handler::slotAuxSetupMessage);
    connect(receivedNmeaHandler, &ReceivedNmeaHandler::sigFittnesPulseReceived, aux,
            &MX44_AUX_Handler::generateFittnesPulse, Qt::DirectConnection);
    connect(aux, &MX44_AUX_Handler::sigOnAlarmAcked, this, &MainHandler::handleUser_or_AUX_Ack);
    connect(aux, &MX44_AUX_Handler::sigOnAlarmSilenced, this, &MainHandler::handleUser_or_AUX_AlarmSilence);
    connect(aux, &MX44_AUX_Handler::sigSynchRequest, this, &MainHandler::slotSynchRequest,
            Qt::DirectConnection);
    connect(aux, &MX44_AUX_Handler::sigSendSingleOnUdpOutput, this, &MainHandler::slotSendSingleOnUdpOutput);
    connect(aux, &MX44_AUX_Handler::sigAuxFunctionsChanged, SysSetup, [setup] {
        if (setup)
            setup->checkInitialSetupReceived();
    });
    connect(this, &MainHandler::sigPingPulse, aux, &MX44_AUX_Handler::slotDatReceived);
    connect(SysSetup, &SystemSetup::sigStandbyConfirmed, aux, &MX44_AUX_Handler::slotStandbyChanged);
    // A confirmed mute shows on the sync output and in the displays' mode number.
    connect(&sensorPower, &SensorPowerControl::sigSynchConfirmed, aux, &MX44_AUX_Handler::slotSynchConfirmed);
    connect(&sensorPower, &SensorPowerControl::sigSynchConfirmed, this,
            [this] { slotSendSingleOnUdpOutput(alarmController->getAlarmForDisplay()); });
}

void MainHandler::slotSetupChanged(int)
{
    // Command 10 and the network configuration may rename the unit; the USB log follows.
    Logger::instance()->setUnitName(SysSetup->getMx44Setup().getUnitName());
}
