/*
 * Builds the unit's working parts in MainHandler's constructor and then serves as the hub between
 * them. Each wiring step uses what earlier steps made, and the serial ports start receiving only
 * after every slot is connected. Sentences from the two NMEA lines, the sensor line and UDP all
 * enter the ReceivedNmeaHandler dispatch, whose signals come back to slots here. The periodic
 * tick's queued signals drive output cycles, heartbeats, timeouts and speed checks. Outgoing
 * sentences leave through sendOnSerial and the UDP interface, are mirrored to the channel monitor,
 * and most senders stay silent in standby.
 */
#include "mainhandler.h"

#include "alertseamadapter.h"

#include "ad7997.h"
#include "clock.h"
#include "commandrunner.h"
#include "default_channels_config.h"
#include "errorcounter.h"
#include "gpio.h"
#include "gps_input.h"
#include "i2c.h"
#include "i2c_led.h"
#include "ip_handler.h"
#include "logger.h"
#include "msgalrs.h"
#include "msgcfg.h"
#include "msghbt.h"
#include "msgidm.h"
#include "nmeamessage.h"
#include "outputsentences.h"
#include "periodicalhandler.h"
#include "receivednmeahandler.h"
#include "rv2.h"
#include "rv2_handler.h"
#include "rv2datamodel.h"
#include "sentences/msgcfgr.h"
#include "sentences/msghbt.h"
#include "sentences/msgicm.h"
#include "sentences/msgidm.h"
#include "sentences/msgver.h"
#include "speedcalibrationdata.h"
#include "speedcalibrationsource.h"
#include "startupcontrol.h"
#include "systemconfiguration.h"
#include "systemsetup.h"
#include "systemvariables.h"
#include "temperature.h"
#include "udp_61162_450.h"
#include "udpmulticastparser.h"
#include "unittimer.h"
#include "update_from_usb.h"
#include "usb_setup_manipulation.h"
#include "utc_time.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <cmath>

namespace {
// Sent on the sensor line right after the SPI sync in slotSendSyncRV1_RV2.
const QByteArray SYNC_PULSE("\x24\x14\x24", 3);
const QString SAT_LOG = QStringLiteral("SAT LOG");
// Output selection passed in every sensor configuration built here.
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
// One process-wide instance, handed to RV2_Handler by pointer, so it lives as long as the handler.
ProcessSpeedCalibration s_speedCalibration;
// Channel names as the output channel setup and the channel monitor use them.
const QString NMEA_1 = QStringLiteral("Nmea_1");
const QString NMEA_2 = QStringLiteral("Nmea_2");
const QString LAN = QStringLiteral("LAN");
// Heartbeat sequence numbers wrap after this many, so they run from 0 to 9.
constexpr int HeartBeatSequenceLength = 10;

// Every log line of this file goes to the process logger, at info level unless another level is
// given.
void logLine(const QString& text, LogLevel level = LOG_INFO)
{
    Logger::instance()->append(text, level);
}
} // namespace

// The two standby predicates handed to the power control test SysSetup before use, as it is set
// only later, in wireSetup.
MainHandler::MainHandler(QObject* parent)
    : QObject(parent),
      sensorPower(serialReaderSensor, boardLines.line(BoardLines::SEN_OFF_PC21),
                  {[this] { return SysSetup && SysSetup->getSystemInStandby(); },
                   [this] { return SysSetup && SysSetup->getVpK200Setup().getSystemInStandby(); }})
{
    // Data logging is on from the start, so every output cycle also sends the data logging
    // message.
    dataLoggingOn = true;
    logLine(QStringLiteral("Logger initialized!"), LOG_INFO);
    logNetworkInterfaces();
    testCounter = 0;
    // The order matters: wireSetup sets SysSetup and the dispatch that every later step connects
    // to, wireValues sets SysVar for wireSensorData, wireNetwork prepares the UDP interface that
    // initSerial connects the sensor port to, and wireAlerts makes the controller that
    // wireAlertSeam and wireAux use.
    wireSetup();
    wireUsb();
    wireValues();
    wireNetwork();
    wireCalibration();
    wireSensorData();
    // The sensor command thread joins here.
    wireAlerts();
    wireAlertSeam();
    wireAux();
    wireDispatch();
    wirePeriodic();
    wireOutputCycle();
    // Diagnostics joins here.
    wireSerialPorts();
    wireSensorLine();
    wireBoard();

    // Receiving starts only here, once all slots are connected, so no early sentence arrives
    // before its handler is wired.
    serialReaderNmea_1.enableReceiving(true);
    serialReaderNmea_2.enableReceiving(true);
    serialReaderSensor.enableReceiving(true);

    // As a satellite-log relay the unit has no sensor to power.
    if (SysSetup->getRv2Setup().getOutputParams() != SAT_LOG)
        turnSensorOn();
}

void MainHandler::logNetworkInterfaces()
{
    // Also keeps the interface handler for the dispatch, the heartbeat and the service
    // configuration; an interface without data is left out of the log.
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
    // Counts of malformed received sentences feed the process-wide error counter.
    connect(ReceivedNmeaHandler::errorCounter(), &NmeaErrorCounter::sigError, ErrorCounter::getInstance(),
            &ErrorCounter::slotErrors);
    receivedNmeaHandler = new ReceivedNmeaHandler(SysSetup, this);

    connect(SysSetup, &SystemSetup::sigSendSingleOnUdpOutput, this, &MainHandler::slotSendSingleOnUdpOutput);
    connect(SysSetup, &SystemSetup::sigShotDownSensor, this, &MainHandler::slotShotDownSensor);
    // A baud change from the setup reopens the NMEA port in slotChannelBaudChanged.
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
    // UDP parse errors reach the same error counter as the serial ones.
    connect(UdpMulticastParser::getErrorCounter(), &UdpErrorCounter::sigError, ErrorCounter::getInstance(),
            &ErrorCounter::slotErrors);
    initUdp();
    connect(&udp_interface, &udp_multicast_interface::sigDisplayHeartBeatReceived, this,
            &MainHandler::slotDisplayHeartBeatReceived);
    // A new group from the setup makes the transport rejoin; a paired display of the wrong version
    // is dropped.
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
    // The data models must exist before the handler and dispatch get SysVar, as the loop below
    // connects to both models.
    SysVar->createDataModels(GPS_Input::getInstance());
    rv2_Handler = new RV2_Handler(SysVar, &s_speedCalibration, this);
    receivedNmeaHandler->setSensorDataPath(SysVar, rv2_Handler);
    SysSetup->getSensorTimer().setMinimumWriteIntervalMs(SENSOR_UPTIME_WRITE_INTERVAL_MS);

    // The sensor data handler's requests come back here: a reload goes to the power control,
    // sentences go to the LAN, and a new configuration goes through slotSendConfigToSensor.
    connect(rv2_Handler, &RV2_Handler::sigReloadSensorRV2, this, &MainHandler::slotReloadSensorRV2);
    connect(rv2_Handler, &RV2_Handler::sigSendSingleOnUdpOutput, this,
            &MainHandler::slotSendSingleOnUdpOutput);
    connect(rv2_Handler, &RV2_Handler::sigSendConfigToSensor, this, &MainHandler::slotSendConfigToSensor);
    // Any setup change may touch what the configuration carries; the handler sends only
    // when it does.
    connect(SysSetup, &SystemSetup::sigSetupChanged, rv2_Handler, &RV2_Handler::slotSensorSetupChanged);
    connect(SysSetup, &SystemSetup::sigSendNewConfigToSensor, rv2_Handler,
            &RV2_Handler::slotSensorSetupChanged);
    // Both the main model and the DAT5 model follow output parameter changes and GPS input.
    for (RV2DataModel* model : {SysVar->rv2data, SysVar->rv2dataDat5}) {
        connect(SysSetup, &SystemSetup::sigOutputParamsChanged, model,
                &RV2DataModel::slotOutputParametersChanged);
        connect(GPS_Input::getInstance(), &GPS_Input::signalGPS_InputReceived, model,
                &RV2DataModel::handleGPS_Input);
    }
    // A direct connection runs the power control's slot in the emitting thread before the emit
    // returns.
    connect(receivedNmeaHandler, &ReceivedNmeaHandler::sigSynchConfirmed, &sensorPower,
            &SensorPowerControl::slotSynchOffNmeaReceived, Qt::DirectConnection);
}

void MainHandler::wireSerialPorts()
{
    // If any port fails to open, the stored baud rates are not applied.
    if (!initSerial())
        return;
    // The ports open at 4800; a channel set to another rate before the restart goes back to it
    // at once, or the equipment on it would read garbage until the next command 15.
    for (const QString& channel : {QStringLiteral("Nmea_1"), QStringLiteral("Nmea_2")}) {
        const int baud = SysSetup->getOutputChannelsSetup().getChannelBaudRate(channel);
        // For example, a channel stored at 38400 is closed and reopened at 38400; one stored at
        // 4800 is left as it is.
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
    // The power control's synch slots are connected directly, so they run at once in the emitter's
    // thread.
    connect(&serialReaderSensor, &SerialSensor::sigSynchConfirmed, &sensorPower,
            &SensorPowerControl::slotSynchConfirmed, Qt::DirectConnection);
    connect(SysSetup, &SystemSetup::sigSynch, &sensorPower, &SensorPowerControl::slotSynchRequest,
            Qt::DirectConnection);
    // The power control's request for the initial configuration is sent through
    // sigSendInitialConfig to sendInitialConfigNow.
    connect(&sensorPower, &SensorPowerControl::sigSendInitialConfig, this,
            &MainHandler::sigSendInitialConfig);
    connect(&sensorPower, &SensorPowerControl::sigStandbyConfirmed, SysSetup,
            &SystemSetup::confirmSystemStandby);
    // A standby that was on before power off is taken up again through the setup, which is then
    // flagged as woken after power off.
    connect(&sensorPower, &SensorPowerControl::sigResumeStandbyAfterPowerOff, SysSetup, [this] {
        SysSetup->handleStandbyChangeRequest(2, true);
        SysSetup->setWakeUpAfterPowerOff(true);
    });
    // Both sends go through signals to this object, so each runs in this object's thread; with a
    // sender in the same thread they run at once.
    connect(this, &MainHandler::sigSendInitialConfig, this, &MainHandler::sendInitialConfigNow);
    connect(this, &MainHandler::sigSendConfig, this, &MainHandler::sendConfigNow);
}

void MainHandler::wireBoard()
{
    // Runs last in the constructor, after the serial ports are set up.
    boardLines.setStartState();
    spiExtension.init();
}

MainHandler::~MainHandler()
{
    // The tick's thread is stopped and joined before its handler is deleted, so no slot of the
    // handler runs during or after the delete.
    if (m_periodicThread) {
        m_periodicThread->quit();
        m_periodicThread->wait();
    }
    // m_periodic is made without a parent, which moveToThread requires, so no QObject parent frees
    // it and it is deleted here.
    delete m_periodic;
}

// The calibration cuts its zones from the vessel's maximum speed and discards itself when
// that changes; building it here reads its files, or writes the factory values at first start.
void MainHandler::wireCalibration()
{
    // The lambdas hold a QPointer, so a destroyed setup yields the factory maximum speed and empty
    // output parameters in place of a dangling read.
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
    // The environment is set before the first getInstance call below, which builds the
    // calibration.
    SpeedCalibrationData::setEnvironment(environment);
    connect(SysSetup, &SystemSetup::sigMaxVesselSpeedChanged, SpeedCalibrationData::getInstance(),
            &SpeedCalibrationData::slotMaxVesselSpeedChanged, Qt::UniqueConnection);
}

bool MainHandler::initSerial()
{
    // Ports open in order, and the first failure returns false, leaving the later ports closed and
    // none of the connections below made.
    if (!serialReaderNmea_1.init("ttyS1", 4800))
        return false;
    if (!serialReaderNmea_2.init("ttyS2", 4800))
        return false;
    if (!serialReaderSensor.init("ttyS3", 4800))
        return false;
    if (!serialReaderDbgu.init("ttyS0", 115200))
        return false;
    // UniqueConnection lets initSerial run again without doubling deliveries.
    connect(&serialReaderNmea_1, &SerialReader::receivedSerialNmea, this, &MainHandler::handleNmea_1_message,
            Qt::UniqueConnection);
    connect(&serialReaderNmea_2, &SerialReader::receivedSerialNmea, this, &MainHandler::handleNmea_2_message,
            Qt::UniqueConnection);
    connectSensorPort();
    // Binary data from the sensor line is relayed straight to the UDP interface.
    connect(&serialReaderSensor, &SerialSensor::sigSendBinaryToUDP, &udp_interface,
            &udp_multicast_interface::slotSendBinaryToUDP, Qt::UniqueConnection);
    return true;
}

void MainHandler::initUdp()
{
    // The transport reads nothing of the setup itself: it is told the group in force, the
    // unit's identifier and whether the unit is in standby, and asks for them as it needs.
    SystemSetup* setup = SysSetup;
    // The unit link is set before init, so the transport can ask for the identifier, group and
    // standby state from its start.
    UDP_61162_450::setUnitLink({[] { return SystemConfiguration::getLocalID(); },
                                [setup] { return setup->getMx44Setup().getGroup(); },
                                [setup] { return setup->getSystemInStandby(); }});
    // A network that is not up yet is joined later (the transport keeps trying).
    if (!udp_interface.init())
        logLine(QStringLiteral("Network transport not started"), LOG_ERROR);
    // Sentences received over UDP go into the same dispatch as the serial ones.
    connect(&udp_interface, &udp_multicast_interface::sigNmeaMsgReceived, this,
            &MainHandler::slotNmeaMsgReceived);
}

void MainHandler::wireUsb()
{
    usb_setup = new USB_setup_manipulation(this);
    // The serial number is read from the setup at each call, not once here.
    usb_setup->setSerialNumberSource([this] { return SysSetup->getMx44Setup().getSerialNumber(); });
    // The import is merged by the next start; this process first leaves its event loop and
    // lets go of its ports, then main starts the copy.
    usb_setup->setRestartHandler([] {
        // Exiting with 0 makes main's exec return; main then sees the request and starts the copy
        // after its clean-up.
        StartupControl::requestRestart();
        QCoreApplication::exit(0);
    });
    usb_setup->connectToLogger(Logger::instance());

    usbUpdate = new Update_From_USB(this);
    usbUpdate->connectToLogger(Logger::instance());
    // The selector is set before slotUpdateAvailable, so the setup announces the package found on
    // the stick.
    connect(usbUpdate, &Update_From_USB::sigUpdateAvailable, SysSetup, [this] {
        SysSetup->setUpdatePackageSelector(usbUpdate->getUpdateFor());
        SysSetup->slotUpdateAvailable();
    });
}

void MainHandler::connectSensorPort()
{
    // UniqueConnection makes reconnecting after a reopen harmless.
    connect(&serialReaderSensor, &SerialSensor::receivedSerialNmea, this, &MainHandler::handleSensor_message,
            Qt::UniqueConnection);
}

// The power, reset, synch and reload calls below each forward to SensorPowerControl, which holds
// the sensor's power state.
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
    // In standby nothing is sent; otherwise the send goes through sigSendConfig to sendConfigNow.
    if (!SysSetup->getSystemInStandby())
        emit sigSendConfig();
}

void MainHandler::sendInitialConfigNow()
{
    // Passes 1 where sendConfigNow passes RV2's water-track power level; the message is freed once
    // its buffer has been sent.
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
    // Same action as slotSynchRequest.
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
        // Disconnecting before close keeps any sentence of the closing port from reaching the
        // dispatch.
        disconnect(&serialReaderSensor, &SerialSensor::receivedSerialNmea, this,
                   &MainHandler::handleSensor_message);
        serialReaderSensor.close();
        return;
    }
    // On a failed reopen the port stays without its connection, and only the log line reports it.
    if (!serialReaderSensor.init("ttyS3", 4800)) {
        logLine(QStringLiteral("CRITICAL ERROR, cannot reopen sensor serial port"), LOG_ERROR);
        return;
    }
    connectSensorPort();
}

void MainHandler::slotChannelBaudChanged(const QString& channel, int baud)
{
    // An unaccepted rate is ignored before the port is touched, and so is any channel other than
    // Nmea_1 and Nmea_2.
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
    // The port is closed and opened again at the new rate; a failed open is only logged.
    reader->close();
    if (!reader->init(device, baud))
        logLine(QStringLiteral("FAILED!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!1111111111"), LOG_ERROR);
}

void MainHandler::slotSendOnNmeaOutput(int channel, NmeaMessage* message)
{
    // The slot owns message: in standby, on channels 1 and 2 and on an unknown channel it is
    // deleted at return, as queueing uses only its text; on channel 3 its text goes on the sensor
    // line and the object itself is handed to the UDP interface.
    std::unique_ptr<NmeaMessage> owned(message);
    if (!owned || SysSetup->getSystemInStandby())
        return;
    switch (channel) {
    case 1:
    case 2:
        // The queue priority is derived from the sentence text.
        sendOnSerial(channel, owned.get(), OutputQueue::priorityOf(owned->getMsgBuffer().toLatin1()));
        break;
    case 3:
        serialReaderSensor.sendMessage(owned->getMsgBuffer());
        udp_interface.slotSendSingleMsg(owned.release(), true);
        break;
    default:
        break;
    }
}

void MainHandler::handleNmea_1_message(NmeaMessage* message)
{
    // Each received NMEA sentence is offered to the channel monitor before the dispatch sees it;
    // sensor and UDP input are not offered.
    sendDiagnosticsInfo(NMEA_1, QStringLiteral("IN"), message);
    receivedNmeaHandler->handleReceived(message);
}

void MainHandler::handleNmea_2_message(NmeaMessage* message)
{
    sendDiagnosticsInfo(NMEA_2, QStringLiteral("IN"), message);
    receivedNmeaHandler->handleReceived(message);
}

void MainHandler::handleSensor_message(NmeaMessage* message)
{
    receivedNmeaHandler->handleReceived(message);
}

void MainHandler::slotValidSensorMsg()
{
    // The good and bad sensor sentence counts only grow.
    ++OK_sensor_NMEA_count;
}

void MainHandler::slotInvalidSensorMsg()
{
    ++NOK_sensor_NMEA_count;
}

void MainHandler::slotSendSingleOnUdpOutput(NmeaMessage* message)
{
    if (!message)
        return;
    // The monitor's own records are not reported to it again.
    const auto* idm = dynamic_cast<const MsgIDM*>(message);
    // Any other message, and any IDM with another command, is offered to the monitor as LAN
    // output.
    if (!idm || idm->commandID != 3)
        sendDiagnosticsInfo(LAN, QStringLiteral("OUT"), message);
    udp_interface.slotSendSingleMsg(message, true);
}

void MainHandler::slotSendGroupOnUdpOutput(QList<NmeaMessage*> messages)
{
    if (messages.isEmpty())
        return;
    // Every message of the group is offered to the monitor before the group goes out in one send.
    for (const NmeaMessage* m : std::as_const(messages))
        sendDiagnosticsInfo(LAN, QStringLiteral("OUT"), m);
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
    // A heartbeat from a display that is not paired is ignored entirely.
    if (!udp_interface.isDisplayConnected(displaySfi, displayMac))
        return;
    if (displayHeartBeatAlarmOn) {
        displayHeartBeatAlarmOn = false;
        // The display-lost alarm is ended only when this handler had it raised.
        alarmController->exitSystemAlarm(SYS_DISPLAY_LOST);
    }
    // Every accepted heartbeat restarts the tick's display timeout.
    emit sigResetDisplayHeartBeat();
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
    // In standby the test can be neither started nor stopped; any command other than AlarmStart
    // and AlarmStop is ignored.
    if (SysSetup->getSystemInStandby())
        return;
    // The sensor demonstration and the simulated sources join here with the simulator.
    if (command == QLatin1String("AlarmStart")) {
        alarmTestOn = true;
        // alarmTestOn also feeds the simulator type that the alert controller reports.
        alarmController->setSystemAlarm(SYS_ALARM_TEST);
    } else if (command == QLatin1String("AlarmStop")) {
        alarmTestOn = false;
        alarmController->exitSystemAlarm(SYS_ALARM_TEST);
    }
}

bool MainHandler::isSensorDemoActive() const
{
    const SimulationParameters& sim = SysSetup->getSimulationParameters();
    // The demo counts only once the simulation change has been confirmed.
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
    // The QPointer guards let the controller's environment outlive the setup, giving an empty
    // destination and an off test output then.
    env.alarmDestination = [setup] {
        SystemSetup* s = setup.data();
        return s ? s->getMx44Setup().getAlarmID() : QString();
    };
    env.testAlarmOutputOn = [setup] {
        SystemSetup* s = setup.data();
        return s ? s->getSimulationParameters().getTestAlarmOutputOn() : false;
    };
    // The simulator type checks the demo first, then the alert test, then synch: a demo with a
    // test running still reports 1.
    env.simulatorType = [this] {
        if (isSensorDemoActive())
            return 1;
        if (alarmTestOn)
            return 2;
        return synchOnState() ? 3 : 0;
    };
    // Alert sentences carry the current UTC time stamp.
    env.timeStamp = [] { return UTC_Time::getTimeStample(); };
    alarmController = std::make_unique<AlarmController>(env);
    // The controller's sentences leave through this handler's UDP and NMEA send slots, so they are
    // mirrored to the monitor like any other.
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
    // Only a change of the test output starts or stops the alert test: the state at wiring is
    // taken as already seen, so a test left on in the setup starts nothing here.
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
    // The four pulse timers are parented to this handler, which frees them.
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
    // The aux handler gets the aux setup by pointer, so the setup must outlive it.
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
    // Fitness pulses are generated directly in the emitting thread.
    connect(receivedNmeaHandler, &ReceivedNmeaHandler::sigFittnesPulseReceived, aux,
            &MX44_AUX_Handler::generateFittnesPulse, Qt::DirectConnection);
    connect(aux, &MX44_AUX_Handler::sigOnAlarmAcked, this, &MainHandler::handleUser_or_AUX_Ack);
    connect(aux, &MX44_AUX_Handler::sigOnAlarmSilenced, this, &MainHandler::handleUser_or_AUX_AlarmSilence);
    connect(aux, &MX44_AUX_Handler::sigSynchRequest, this, &MainHandler::slotSynchRequest,
            Qt::DirectConnection);
    connect(aux, &MX44_AUX_Handler::sigSendSingleOnUdpOutput, this, &MainHandler::slotSendSingleOnUdpOutput);
    // Changed aux functions make the setup check whether its initial setup is complete, provided
    // the setup still exists.
    connect(aux, &MX44_AUX_Handler::sigAuxFunctionsChanged, SysSetup, [setup] {
        if (setup)
            setup->checkInitialSetupReceived();
    });
    // sigPingPulse, emitted by notifySensorMsgReceived, carries whether the forward depth is
    // shallow.
    connect(this, &MainHandler::sigPingPulse, aux, &MX44_AUX_Handler::slotDatReceived);
    connect(SysSetup, &SystemSetup::sigStandbyConfirmed, aux, &MX44_AUX_Handler::slotStandbyChanged);
    // A confirmed mute shows on the sync output and in the displays' mode number.
    connect(&sensorPower, &SensorPowerControl::sigSynchConfirmed, aux, &MX44_AUX_Handler::slotSynchConfirmed);
    // Each confirmed synch also sends the controller's alert state for the displays to the LAN.
    connect(&sensorPower, &SensorPowerControl::sigSynchConfirmed, this,
            [this] { slotSendSingleOnUdpOutput(alarmController->getAlarmForDisplay()); });
}

void MainHandler::slotSetupChanged(int)
{
    // Command 10 and the network configuration may rename the unit; the USB log follows.
    Logger::instance()->setUnitName(SysSetup->getMx44Setup().getUnitName());
}

// ---- Alerts: one seam, which the alert manager fills; until then it keeps state and logs.

void MainHandler::wireAlertSeam()
{
    // Needs alarmController, so wireAlerts must run first; m_alerts points into the adapter that
    // this handler owns.
    m_alertAdapter = std::make_unique<AlertSeamAdapter>(*alarmController);
    m_alerts = m_alertAdapter.get();
}

void MainHandler::setAlertSeam(AlertSeam* alerts)
{
    // A null seam falls back to m_ownAlerts; a given seam is only pointed to, so its owner must
    // keep it alive while this handler uses it.
    m_alerts = alerts ? alerts : &m_ownAlerts;
}

// ---- What the dispatch hands on beyond the setup: navigation inputs into the current values,
// sensor bookkeeping, answers to displays and service tools, mute, trip and total.

void MainHandler::wireDispatch()
{
    ReceivedNmeaHandler* rnh = receivedNmeaHandler;
    // The dispatch gets the value store, GPS input and interfaces before its signals are
    // connected.
    rnh->setValues(SystemVariables::getInstance(), GPS_Input::getInstance());
    rnh->setInterfaces(ip_handler);
    connect(rnh, &ReceivedNmeaHandler::sigSendGroupOnUdpOutput, this, &MainHandler::slotSendGroupOnUdpOutput);
    connect(rnh, &ReceivedNmeaHandler::sigSendOnNmeaOutput, this, &MainHandler::slotSendOnNmeaOutput);
    connect(rnh, &ReceivedNmeaHandler::sigSendOutputMessages, this, &MainHandler::slotSendOutputMessages);
    connect(rnh, &ReceivedNmeaHandler::sigSendConfigurationToDisplay, this,
            &MainHandler::slotSendConfigurationToDisplay);
    connect(rnh, &ReceivedNmeaHandler::sigSensorMsgReceived, this, &MainHandler::notifySensorMsgReceived);
    connect(rnh, &ReceivedNmeaHandler::sigServiceConfigurationRequest, this,
            &MainHandler::sendConifgurationToServiceSoftware);
    // The synch signals reach the power control directly, in the dispatch's thread.
    connect(rnh, &ReceivedNmeaHandler::sigSynchRequest, &sensorPower, &SensorPowerControl::slotSynchRequest,
            Qt::DirectConnection);
    connect(rnh, &ReceivedNmeaHandler::sigSynchConfirmed, &sensorPower,
            &SensorPowerControl::slotSynchOffNmeaReceived, Qt::DirectConnection);
    connect(rnh, &ReceivedNmeaHandler::sigSetTripTotalRV1, this, &MainHandler::slotSetTripTotalRV1);
}

// ---- The periodic tick: its signals cross into this thread queued.

void MainHandler::wirePeriodic()
{
    // Made without a parent so that startPeriodic can move it to its own thread.
    m_periodic = new PeriodicalHandler();
    PeriodicalHandler* ph = m_periodic;
    // Queued connections are used whichever thread the tick runs in, so these slots always run
    // from the receiver's event loop and never inside the emit.
    constexpr auto queued = Qt::QueuedConnection;
    connect(ph, &PeriodicalHandler::sigSendConfigurationToDisplay, this,
            &MainHandler::slotSendConfigurationToDisplay, queued);
    connect(ph, &PeriodicalHandler::sigUpdateTimeouts, this, &MainHandler::slotUpdateTimeouts, queued);
    connect(ph, &PeriodicalHandler::sigSendOutputMessages, this, &MainHandler::slotSendOutputMessages,
            queued);
    connect(ph, &PeriodicalHandler::sigPeriodicalTestAndSend, this, &MainHandler::slotPeriodicalTestAndSend,
            queued);
    connect(ph, &PeriodicalHandler::sigReadRv1speed, this, &MainHandler::slotReadRv1speed, queued);
    connect(ph, &PeriodicalHandler::sigCheckSpeedLimits, this, &MainHandler::slotCheckSpeedLimits, queued);
    connect(this, &MainHandler::sigResetDisplayHeartBeat, ph, &PeriodicalHandler::slotResetDisplayHeartBeat,
            queued);
    connect(ph, &PeriodicalHandler::sigDisplayHeratBeatAlarm, this, &MainHandler::slotDisplayHeratBeatAlarm,
            queued);
    connect(this, &MainHandler::sigResetSensorHeartBeat, ph, &PeriodicalHandler::slotResetSensorHeartBeat,
            queued);
    connect(this, &MainHandler::sigSensorDataReceived, ph, &PeriodicalHandler::slotSensorDataReceived,
            queued);
    connect(ph, &PeriodicalHandler::sigSensorHeratBeatAlarm, this, &MainHandler::slotSensorHeratBeatAlarm,
            queued);
    connect(ph, &PeriodicalHandler::sigReloadSensorRV2, this, &MainHandler::slotReloadSensorRV2, queued);
    connect(ph, &PeriodicalHandler::sigSendHeratBeatMsg, this, &MainHandler::slotSendHeratBeatMsg, queued);
    connect(ph, &PeriodicalHandler::sigSaveTripTotal, this, &MainHandler::slotSaveTripTotal, queued);
    // sigTimeCounter is emitted in this thread, so an auto connection is enough.
    connect(this, &MainHandler::sigTimeCounter, SysVar, &SystemVariables::slotTimeCounter);
    connect(SysSetup, &SystemSetup::sigOutputParamsChanged, this, &MainHandler::slotOutputParametersChanged);
    connect(SysSetup, &SystemSetup::sigSetupChanged, this, &MainHandler::refreshPeriodicState);
    // The tick starts from the current standby, DATR, satellite-log and simulation state; every
    // later setup change refreshes it.
    refreshPeriodicState();

    // The board devices the tick polls are opened in the tick's own thread, at its start.
    struct BoardDevices
    {
        I2C i2c;
        AD7997 adc;
        Temperature temperature;
        bool open = false;
    };
    // The devices are shared with the lambda copies, so they live as long as the tick keeps its
    // board functions.
    auto devices = std::make_shared<BoardDevices>();
    PeriodicalHandler::Board board;
    board.supplyOff = [devices] {
        // The first supply check opens the devices; open is set before the I2C open, so a failed
        // open is logged once and not retried.
        if (!devices->open) {
            devices->open = true;
            const int fd = devices->i2c.init();
            if (fd >= 0) {
                devices->adc.init(fd);
                devices->temperature.init(fd);
                I2C_LED::getInstance()->init(fd);
                I2C_LED::getInstance()->setLeds(28);
            } else {
                logLine(QStringLiteral(" TODO: i2c init error"), LOG_WARNING);
            }
        }
        return devices->adc.isPowerOff();
    };
    board.onSupplyLost = [] {
        // The sensor goes off with the board; the line is driven low first so it does not
        // brown out half-powered.
        GPIO sensorPowerLine(QStringLiteral("C21"), QStringLiteral("85"), GPIO_OUTPUT);
        sensorPowerLine.setState(false);
        logLine(QStringLiteral("Supply lost, rebooting"), LOG_ERROR);
        CommandRunner::run(QStringLiteral("reboot"), {});
    };
    board.showLeds = [](int pattern) {
        // The pattern is narrowed to one byte for the LED driver.
        I2C_LED::getInstance()->setLeds(static_cast<unsigned char>(pattern));
    };
    ph->setBoard(std::move(board));
}

void MainHandler::startPeriodic(bool ownThread)
{
    // In its own thread the tick starts through QThread::started, so start runs in the new thread;
    // otherwise start runs here, in the caller's thread.
    if (ownThread && !m_periodicThread) {
        m_periodicThread = new QThread(this);
        m_periodic->moveToThread(m_periodicThread);
        connect(m_periodicThread, &QThread::started, m_periodic, &PeriodicalHandler::start);
        m_periodicThread->start(QThread::InheritPriority);
        return;
    }
    m_periodic->start();
}

void MainHandler::refreshPeriodicState()
{
    if (!m_periodic)
        return;
    const SimulationParameters& sim = SysSetup->getSimulationParameters();
    m_periodic->setStandby(SysSetup->getSystemInStandby());
    // DATR counts as enabled when any channel enables it.
    m_periodic->setDatrEnabled(SysSetup->getOutputChannelsSetup().isEnabledByAny(QStringLiteral("DATR")));
    m_periodic->setSatLog(SysSetup->getRv2Setup().getOutputParams() == SAT_LOG);
    // The simulation runs without the sensor for every source except SENSOR_FIXED_SPEED.
    m_periodic->setSimulationWithoutSensor(sim.getSimulationModeOn() &&
                                           sim.getSimulationSource() != SENSOR_FIXED_SPEED);
}

void MainHandler::slotUpdateTimeouts()
{
    // Each timeout tick refreshes the tick's state, advances the value store's time counter and
    // updates the aux outputs.
    refreshPeriodicState();
    emit sigTimeCounter();
    auxhandler->slotUpdateOutputs();
}

void MainHandler::slotPeriodicalTestAndSend()
{
    alarmController->periodicalTestAndSend();
    emit sigStartSensorUpgrade();
}

void MainHandler::slotReadRv1speed()
{
    const SimulationParameters& sim = SysSetup->getSimulationParameters();
    // Only the MX_44 fixed-speed and GPS sources replace the RV1 speed, and only with output
    // parameters other than 0.
    const bool simulated = sim.getSimulationModeOn() && (sim.getSimulationSource() == MX_44_FIXED_SPEED ||
                                                         sim.getSimulationSource() == GPS_SPEED);
    const quint64 now = static_cast<quint64>(Clock::nowMs());
    if (simulated && SysSetup->getRv2Setup().getOutputParamsToInt() != 0) {
        float lon = sim.getFixedSpeedLong();
        float tra = sim.getFixedSpeedTra();
        if (sim.getSimulationSource() == GPS_SPEED) {
            lon = SysVar->getSOG_L_GPS();
            tra = SysVar->getSOG_T_GPS();
        }
        // The speed is the magnitude of the two components: longitudinal 3 and transverse 4 give
        // 5; if either is missing, the value is left as it is and SPI is not read.
        if (lon != NMEA_NA_FLOAT && tra != NMEA_NA_FLOAT)
            SysVar->speedToWater_RV1->setValue(std::sqrt(lon * lon + tra * tra), now);
        return;
    }
    // Outside that simulation, the RV1 speed comes from the SPI extension only when a read
    // succeeds and a speed is present.
    if (spiExtension.getRV1Speed() && spiExtension.hasSpeedToWater_RV1())
        SysVar->speedToWater_RV1->setValue(spiExtension.getSpeedToWater_RV1(), now);
}

void MainHandler::slotCheckSpeedLimits()
{
    // While the test alert output is on, the speed limits are not checked.
    if (SysSetup->getSimulationParameters().getTestAlarmOutputOn())
        return;
    // One snapshot of the output model's values serves all the checks.
    const ModelValues m = SysVar->outputModelValues();
    // Speed through water is checked with water set and ground speed without it; the longitudinal
    // warning also needs a valid longitudinal water speed.
    if (m.stwRes != NMEA_NA_FLOAT) {
        m_alerts->checkLowSpeed(m.stwRes, true);
        m_alerts->checkHighSpeed(m.stwRes, true);
        if (m.stwLong != NMEA_NA_FLOAT)
            m_alerts->checkSpeedWarnWater(m.stwLong);
    }
    if (m.sogRes != NMEA_NA_FLOAT) {
        m_alerts->checkLowSpeed(m.sogRes, false);
        m_alerts->checkHighSpeed(m.sogRes, false);
    }
}

void MainHandler::slotSaveTripTotal()
{
    TripTotal_Setup& trip = SysSetup->getTripTotalSetup();
    // The distances are narrowed to float for the trip and total setup.
    trip.setTotalTrip(static_cast<float>(SysVar->totalCumulativeWaterDistance->getValue()),
                      static_cast<float>(SysVar->waterDistanceSinceReset->getValue()));
}

void MainHandler::slotDisplayHeratBeatAlarm()
{
    // In standby the timeout is only restarted, and no alert is raised.
    if (SysSetup->getSystemInStandby()) {
        emit sigResetDisplayHeartBeat();
        return;
    }
    // A system alarm ID of 0 or below turns the alert off: a raised one is ended and nothing is
    // raised.
    if (SysSetup->getAlarmIDsSetup().getSystemAlarmID() <= 0) {
        if (displayHeartBeatAlarmOn) {
            displayHeartBeatAlarmOn = false;
            m_alerts->endSystemAlert(AlertSeam::DisplaySilent);
        }
        return;
    }
    // Raised once per loss: the flag blocks repeats, and raising also drops the pairing with the
    // display.
    if (displayHeartBeatAlarmOn)
        return;
    displayHeartBeatAlarmOn = true;
    m_alerts->raiseSystemAlert(AlertSeam::DisplaySilent);
    udp_interface.disconnectFromPaired();
}

void MainHandler::slotSensorHeratBeatAlarm()
{
    if (SysSetup->getSystemInStandby()) {
        emit sigResetSensorHeartBeat();
        return;
    }
    // As with the display, an alarm ID of 0 or below ends the alert; a satellite-log relay has no
    // sensor and does not raise it either.
    if (SysSetup->getAlarmIDsSetup().getSystemAlarmID() <= 0 ||
        SysSetup->getRv2Setup().getOutputParams() == SAT_LOG) {
        if (sensorHeartBeatAlarmOn) {
            sensorHeartBeatAlarmOn = false;
            m_alerts->endSystemAlert(AlertSeam::SensorSilent);
        }
        return;
    }
    // The timeout is restarted before the checks below, so the tick keeps reporting while the
    // sensor stays silent.
    emit sigResetSensorHeartBeat();
    SimulationParameters& sim = SysSetup->getSimulationParameters();
    // In a simulation without the sensor, the alert is ended at every timeout.
    if (sim.getSimulationModeOn() && sim.getSimulationSource() != SENSOR_FIXED_SPEED) {
        m_alerts->endSystemAlert(AlertSeam::SensorSilent);
        return;
    }
    if (sensorHeartBeatAlarmOn)
        return;
    // The first timeout of a loss sets the flag; the alert itself is raised only outside
    // simulation, while the values are invalidated in both cases.
    sensorHeartBeatAlarmOn = true;
    if (!sim.getSimulationModeOn())
        m_alerts->raiseSystemAlert(AlertSeam::SensorSilent);
    // The model's values are stale from here on: they go out as missing until data returns.
    emit sigInvalidateSensorValues();
    // A sensor-fed fixed-speed simulation is switched off, and the change confirmation goes to the
    // displays.
    if (sim.getSimulationModeOn() && sim.getSimulationSource() == SENSOR_FIXED_SPEED) {
        sim.setSimulationModeOn(false);
        slotSendSingleOnUdpOutput(sim.simParamsChangeConfirm());
    }
    // The no-sensor-data sentence goes out on the first timeout of each loss.
    slotSendSingleOnUdpOutput(OutputSentences::noSensorData());
}

void MainHandler::notifySensorMsgReceived()
{
    // The first data after a loss ends the alert and sends the configuration again, unless the
    // unit is in standby.
    if (sensorHeartBeatAlarmOn) {
        sensorHeartBeatAlarmOn = false;
        m_alerts->endSystemAlert(AlertSeam::SensorSilent);
        slotSendConfigToSensor();
    }
    emit sigSensorDataReceived();
    const ModelValues m = SysVar->outputModelValues();
    // The ping pulse is on only for a valid forward depth below 10: 8.5 gives true, while 12 or a
    // missing depth gives false.
    emit sigPingPulse(m.depthFwd != NMEA_NA_FLOAT && m.depthFwd < 10.0f);
}

void MainHandler::slotSendHeratBeatMsg()
{
    // No heartbeat goes out in standby.
    if (SysSetup->getSystemInStandby())
        return;
    // The heartbeat carries the current sequence number, then the counter steps on: 9 wraps to 0.
    MsgHBT hbt(60, QStringLiteral("A"), heartBeatOutCounter);
    heartBeatOutCounter = (heartBeatOutCounter + 1) % HeartBeatSequenceLength;
    // The stack message is queued on both lines by its text; the LAN gets a clone, followed by an
    // IDM with the local ID and the eth0 MAC address.
    sendOnSerial(1, &hbt, PriorityAlert);
    sendOnSerial(2, &hbt, PriorityAlert);
    slotSendSingleOnUdpOutput(hbt.clone());
    slotSendSingleOnUdpOutput(
        new MsgIDM(40, {SysSetup->getMx44Setup().getLocalID(), ip_handler->eth0_interface.getMacAddress()}));
}

void MainHandler::slotOutputParametersChanged()
{
    refreshPeriodicState();
    // Leaving satellite log powers the sensor on if it is off; entering it powers the sensor off
    // and clears bSOG_fromGPS.
    if (SysSetup->getRv2Setup().getOutputParams() != SAT_LOG) {
        if (!sensorPower.isSensorPowered())
            turnSensorOn();
        return;
    }
    turnSensorOff();
    SysVar->bSOG_fromGPS = false;
}

void MainHandler::slotSetTripTotalRV1(float trip, float total)
{
    spiExtension.setTripTotal(trip, total);
}

// ---- The output cycle.

void MainHandler::wireOutputCycle()
{
    // A sentence dropped for want of line capacity is a rejected message for the service
    // engineer's error counts, beside the queue's own log line.
    for (SerialReader* port : {&serialReaderNmea_1, &serialReaderNmea_2})
        connect(&port->outputQueue(), &OutputQueue::sigDropped, ErrorCounter::getInstance(),
                [] { ErrorCounter::getInstance()->rejectedMsgsIncrease(); });
}

void MainHandler::sendOnSerial(int channel, NmeaMessage* message, OutputPriority priority)
{
    // Any channel other than 1 goes to Nmea_2.
    SerialReader& port = channel == 1 ? serialReaderNmea_1 : serialReaderNmea_2;
    // A message the queue refuses is logged and not offered to the monitor; only queued messages
    // are.
    if (!port.queueMessage(message->getMsgBuffer(), priority)) {
        logLine(channel == 1 ? QStringLiteral("Error sending msg on NMEA_1\r\n")
                             : QStringLiteral("Error sending msg on NMEA_2\r\n"),
                LOG_WARNING);
        return;
    }
    sendDiagnosticsInfo(channel == 1 ? NMEA_1 : NMEA_2, QStringLiteral("OUT"), message);
}

void MainHandler::slotSendOutputMessages()
{
    // In standby no output cycle runs.
    if (SysSetup->getSystemInStandby())
        return;
    Outpu_Channels_Setup& channels = SysSetup->getOutputChannelsSetup();
    // LAN speeds use two decimals when the sensor setup asks for them, else one.
    const int lanDecimals = 1 + (SysSetup->getRv2Setup().getUseTwoDecimals() ? 1 : 0);
    QList<NmeaMessage*> group;
    // Each type enabled on any channel is built once, and the same object serves both lines and
    // the LAN.
    for (const QString& type : Default_Channels_config::typeList) {
        if (!channels.isEnabledByAny(type))
            continue;
        std::unique_ptr<NmeaMessage> m(SysVar->getOutputMsgByName(type, -1));
        if (type == QLatin1String("VBW") || type == QLatin1String("DLM"))
            logLine(type + QStringLiteral(" message: ") + m->getMsgBuffer(), LOG_INFO);
        // The DATR path is taken only for a fresh, valid DAT4; otherwise DATR goes out like any
        // other type.
        if (type == QLatin1String("DATR") && SysVar->msgDAT4->getValidity() &&
            SysVar->msgDAT4->getNmeaMessage()) {
            // Each sensor DAT4 goes to the displays once, with the position and depth context.
            std::unique_ptr<NmeaMessage> dptr(SysVar->getOutputMsgByName(QStringLiteral("DPTR"), -1));
            logLine(QStringLiteral("DATR message: ") + m->getMsgBuffer(), LOG_INFO);
            logLine(QStringLiteral("DPTR message: ") + dptr->getMsgBuffer(), LOG_INFO);
            // If the LAN does not take DATR, the built DATR and DPTR are deleted at the end of the
            // branch; either way DAT4 is marked used, so it is relayed only once.
            if (channels.isEnabled(type, LAN)) {
                QList<NmeaMessage*> relay{m.release(), dptr.release(),
                                          SysVar->msgDAT4->getNmeaMessage()->clone()};
                // The DAT5 copy joins only when it is valid.
                if (SysVar->msgDAT5->getValidity() && SysVar->msgDAT5->getNmeaMessage())
                    relay << SysVar->msgDAT5->getNmeaMessage()->clone();
                slotSendGroupOnUdpOutput(relay);
            }
            SysVar->msgDAT4->setValidity(false);
            continue;
        }
        // A built message of type INFO is not sent and is deleted at the end of the iteration.
        if (m->messageTypeHash() == nmeaTypeHash("INFO"))
            continue;
        const bool speeds = type == QLatin1String("CUR") || type == QLatin1String("VBW") ||
                            type == QLatin1String("VBWF") || type == QLatin1String("VHW") ||
                            type == QLatin1String("VLW");
        // Channels 1 and 2 are Nmea_1 and Nmea_2.
        for (int channel = 1; channel <= 2; ++channel) {
            const QString& name = channel == 1 ? NMEA_1 : NMEA_2;
            if (!channels.isEnabled(type, name))
                continue;
            // Speed sentences take each channel's own decimals before that channel's send; since
            // one object is reused, the LAN setting is applied last, right before release.
            if (speeds)
                m->setNumber_of_decimals(1 + (channels.getChannelUseTwoDecimals(name) ? 1 : 0));
            sendOnSerial(channel, m.get(), OutputQueue::priorityOf(m->getMsgBuffer().toLatin1()));
        }
        if (channels.isEnabled(type, LAN)) {
            if (speeds)
                m->setNumber_of_decimals(lanDecimals);
            group << m.release();
        }
    }
    // The sensor timer message is appended to every cycle's group.
    group << SysSetup->createSensorTimerMsg();
    slotSendGroupOnUdpOutput(group);

    // The version sentence is sent once, on both lines and the LAN, and then the flag is cleared.
    if (SysSetup->getSendVersionInfo()) {
        std::unique_ptr<MsgVER> ver(SysSetup->createVersionMsg());
        sendOnSerial(1, ver.get(), PriorityProprietary);
        sendOnSerial(2, ver.get(), PriorityProprietary);
        slotSendSingleOnUdpOutput(ver.release());
        SysSetup->setSendVersionInfo(false);
    }
    // While data logging is on, each cycle ends with the data logging message to the LAN.
    if (dataLoggingOn)
        slotSendSingleOnUdpOutput(SysVar->getDataLoggingMessage());
}

void MainHandler::sendAllCalibrationPoints(QList<NmeaMessage*>& group) const
{
    SpeedCalibrationData* data = SpeedCalibrationData::getInstance();
    // The currently used points open and close the list, with four sets of zone points between
    // them: with 5 zones that is 1 + 4 × 5 + 1 = 22 entries; the caller removes any null entries.
    group << data->getCurrentlyUsedPoints().release();
    for (int set = 0; set < 4; ++set) {
        for (int zone = 0; zone < data->getNumberOfPoints(); ++zone)
            group << data->getCalibrationPointMsg(zone, set).release();
    }
    group << data->getCurrentlyUsedPoints().release();
}

void MainHandler::slotSendConfigurationToDisplay(bool all)
{
    if (SysSetup->getSystemInStandby())
        return;
    // Without all, only the setup messages waiting to be sent go out, if there are any.
    if (!all) {
        QList<NmeaMessage*> queued = SysSetup->getSetupMsgsListTosend();
        if (!queued.isEmpty())
            slotSendGroupOnUdpOutput(queued);
        return;
    }
    Outpu_Channels_Setup& channels = SysSetup->getOutputChannelsSetup();
    QList<NmeaMessage*> group;
    // The setup message of every configured channel comes first, then the unit's setup records and
    // the simulation confirmation.
    for (const QString& channel : Default_Channels_config::channelList)
        group << channels.getChannelSetupMessage(channel);
    group << SysSetup->createAliSetupMsg() << SysSetup->createAllSetupMsg() << SysSetup->createAuclSetupMsg()
          << SysSetup->createJbSetupMsg() << SysSetup->createJbSetupMsgIDM() << SysSetup->createRv2SetupMsg()
          << SysSetup->createRv2SetupMsg2() << SysSetup->createCalibrationCoeffsMsg()
          << SysSetup->getSimulationParameters().simParamsChangeConfirm();
    // Null setup messages are dropped before sending; the calibration points follow as a second
    // group.
    group.removeAll(nullptr);
    slotSendGroupOnUdpOutput(group);
    QList<NmeaMessage*> points;
    sendAllCalibrationPoints(points);
    points.removeAll(nullptr);
    slotSendGroupOnUdpOutput(points);
}

void MainHandler::sendDiagnosticsInfo(const QString& channel, const QString& direction,
                                      const NmeaMessage* message)
{
    // Nothing is mirrored without a message or dispatch, in standby, or when that direction of the
    // channel is not monitored.
    if (!message || !receivedNmeaHandler || SysSetup->getSystemInStandby())
        return;
    const bool input = direction == QLatin1String("IN");
    if (input ? !receivedNmeaHandler->monitorChannelInput(channel)
              : !receivedNmeaHandler->monitorChannelOutput(channel))
        return;
    QStringList p{channel, input ? QStringLiteral("Input") : QStringLiteral("Output")};
    // The text comes from a clone and is trimmed, and the clone is freed at once.
    auto* copy = message->clone();
    QString text = copy->getMsgBuffer().trimmed();
    delete copy;
    if (input) {
        // Input records carry a state: 2 for a sentence with an error, 1 for an error-free
        // sentence of an unrecognised type, and 0 otherwise; output records carry none.
        int state = 0;
        if (message->errorType() != NO_ERROR)
            state = 2;
        else if (!receivedNmeaHandler->typeRecognized(message->messageType()))
            state = 1;
        p << text << QString::number(state);
    } else {
        p << text;
    }
    // The record goes straight to the UDP interface, not through slotSendSingleOnUdpOutput.
    udp_interface.slotSendSingleMsg(new MsgIDM(3, p), true);
}

void MainHandler::sendConifgurationToServiceSoftware()
{
    MX44_Setup& unit = SysSetup->getMx44Setup();
    // eth0 is reported unless it has no data, in which case eth1 is reported.
    const NetInterface& eth =
        ip_handler->eth0_interface.isNull() ? ip_handler->eth1_interface : ip_handler->eth0_interface;
    const QString source = SystemConfiguration::getSource();
    QList<NmeaMessage*> group;
    // The first record names the unit, its serial number, a fixed software string, the sensor's
    // serial number and the sensor firmware revision held here.
    group << new MsgCFGR(0x88, unit.getUnitName(), QString::number(unit.getSerialNumber()),
                         QStringLiteral("1.0.14.5"), SysSetup->getSensorTimer().getSerialNumber(),
                         m_sensorFirmwareRevision);
    // The second record carries the last four characters of the configuration source and the group
    // index plus one: index 0 is sent as 1.
    group << new MsgCFGR(eth.getIpAddress(), eth.getNetmask(), source.right(4), QString(),
                         static_cast<unsigned char>(UDP_61162_450::groupNameToIndex(unit.getGroup()) + 1));
    slotSendGroupOnUdpOutput(group);
}
