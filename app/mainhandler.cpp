#include "mainhandler.h"

#include "errorcounter.h"
#include "gpio.h"
#include "ip_handler.h"
#include "logger.h"
#include "msgcfg.h"
#include "nmeamessage.h"
#include "receivednmeahandler.h"
#include "startupcontrol.h"
#include "systemsetup.h"
#include "udpmulticastparser.h"
#include "update_from_usb.h"
#include "usb_setup_manipulation.h"

#include <QCoreApplication>
#include <QThread>

std::atomic<bool> MainHandler::synchOn{false};

namespace {
const QByteArray MUTE_ON("\x24\x13\x24", 3);
const QByteArray MUTE_OFF("\x24\x11\x24", 3);
const QByteArray SYNC_PULSE("\x24\x14\x24", 3);
const QByteArray RELOAD_FRAME("$PTRVFIRM\x00\x13\x10", 12);
const QString SAT_LOG = QStringLiteral("SAT LOG");

void logLine(const QString& text, LogLevel level = LOG_INFO)
{
    Logger::instance()->append(text, level);
}
} // namespace

MainHandler::MainHandler(QObject* parent) : QObject(parent)
{
    timerSNF.setSingleShot(true);
    timerSNF.setInterval(SENSOR_FIRST_CONTACT_MS);
    connect(&timerSNF, &QTimer::timeout, this, &MainHandler::slotRequestSNF);
    muteTimer.setSingleShot(true);
    muteTimer.setInterval(MUTE_RESEND_MS);
    connect(&muteTimer, &QTimer::timeout, this, &MainHandler::slotSendMuteCommandToRV2);
    initialConfigRepeat.setSingleShot(true);
    initialConfigRepeat.setInterval(INITIAL_CONFIG_REPEAT_MS);
    connect(&initialConfigRepeat, &QTimer::timeout, this, &MainHandler::slotSendInitialConfigToSensor);

    dataLoggingOn = true;
    logLine(QStringLiteral("Logger initialized!"), LOG_INFO);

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

    testCounter = 0;
    // The setup owner reads (or, on a first start, writes) every setup file here, before any
    // port opens, so talker, decimals and unit name are the stored ones from the first line.
    SysSetup = SystemSetup::getInstance();
    Logger::instance()->setUnitName(SysSetup->getMx44Setup().getUnitName());
    connect(ReceivedNmeaHandler::errorCounter(), &NmeaErrorCounter::sigError, ErrorCounter::getInstance(),
            &ErrorCounter::slotErrors);
    connect(UdpMulticastParser::getErrorCounter(), &UdpErrorCounter::sigError, ErrorCounter::getInstance(),
            &ErrorCounter::slotErrors);
    receivedNmeaHandler = new ReceivedNmeaHandler(SysSetup, this);
    initUdp();
    wireUsb();

    // Later parts connect here, in this order: the value store, the calibration owner, the
    // sensor data handler, the sensor command thread, alerts, auxiliary I/O and diagnostics.

    connect(SysSetup, &SystemSetup::sigSendSingleOnUdpOutput, this, &MainHandler::slotSendSingleOnUdpOutput);
    connect(SysSetup, &SystemSetup::sigShotDownSensor, this, &MainHandler::slotShotDownSensor);
    connect(SysSetup, &SystemSetup::sigUpdateUDP_group, this, &MainHandler::slotUpdateUDP_group);
    connect(SysSetup, &SystemSetup::sigChannelBaudChanged, this, &MainHandler::slotChannelBaudChanged);
    connect(SysSetup, &SystemSetup::sigSetupChanged, this, &MainHandler::slotSetupChanged);
    connect(receivedNmeaHandler, &ReceivedNmeaHandler::sigSystemSetupMessage, SysSetup,
            &SystemSetup::slotSystemSetupMessage);
    // The aux pin table goes to the aux handler once it exists; until then the setup applies
    // it by the same rule, so a display's command 14 is never acknowledged and lost.
    connect(receivedNmeaHandler, &ReceivedNmeaHandler::sigAuxSetupMessage, SysSetup,
            &SystemSetup::slotSystemSetupMessage);
    connect(receivedNmeaHandler, &ReceivedNmeaHandler::sigSendSingleOnUdpOutput, this,
            &MainHandler::slotSendSingleOnUdpOutput);
    connect(receivedNmeaHandler, &ReceivedNmeaHandler::sigDisplayHeartBeatReceived, this,
            &MainHandler::slotDisplayHeartBeatReceived);
    connect(&udp_interface, &udp_multicast_interface::sigDisplayHeartBeatReceived, this,
            &MainHandler::slotDisplayHeartBeatReceived);
    connect(SysSetup, &SystemSetup::sigDisconnectFromaPaired, &udp_interface,
            &udp_multicast_interface::disconnectFromPairedWrongVersion);

    if (initSerial()) {
        // The ports open at 4800; a channel set to another rate before the restart goes back
        // to it at once, or the equipment on it would read garbage until the next command 15.
        for (const QString& channel : {QStringLiteral("Nmea_1"), QStringLiteral("Nmea_2")}) {
            const int baud = SysSetup->getOutputChannelsSetup().getChannelBaudRate(channel);
            if (baud != 4800)
                slotChannelBaudChanged(channel, baud);
        }
    }
    connect(&serialReaderSensor, &SerialSensor::receivedValidDataFromSensor, this,
            &MainHandler::slotValidSensorMsg);
    connect(&serialReaderSensor, &SerialSensor::receivedInvalidDataFromSensor, this,
            &MainHandler::slotInvalidSensorMsg);
    connect(&serialReaderSensor, &SerialSensor::sigSynchConfirmed, this, &MainHandler::slotSynchConfirmed,
            Qt::DirectConnection);
    connect(this, &MainHandler::sigSendInitialConfig, this, &MainHandler::sendInitialConfigNow);
    connect(this, &MainHandler::sigSendConfig, this, &MainHandler::sendInitialConfigNow);
    connect(SysSetup, &SystemSetup::sigSynch, this, &MainHandler::slotSetupSynchRequest,
            Qt::DirectConnection);

    SEN_OFF_PC21 = std::make_unique<GPIO>(QStringLiteral("C21"), QStringLiteral("85"), GPIO_OUTPUT);
    E_OFF_PC20 = std::make_unique<GPIO>(QStringLiteral("C20"), QStringLiteral("84"), GPIO_OUTPUT);
    RX2DPOL_PE31 = std::make_unique<GPIO>(QStringLiteral("E31"), QStringLiteral("159"), GPIO_OUTPUT);
    RX2DPOL_PB26 = std::make_unique<GPIO>(QStringLiteral("B26"), QStringLiteral("58"), GPIO_OUTPUT);
    RX2DPOL_PB27 = std::make_unique<GPIO>(QStringLiteral("B27"), QStringLiteral("59"), GPIO_OUTPUT);
    CAN_RX_PD14 = std::make_unique<GPIO>(QStringLiteral("D14"), QStringLiteral("110"), GPIO_INPUT);
    RV1_LED_PE24 = std::make_unique<GPIO>(QStringLiteral("E24"), QStringLiteral("152"), GPIO_INPUT);
    auxHandlerSetup = std::make_unique<MX44_Aux_Handler_Setup>();
    E_OFF_PC20->setState(true);
    for (GPIO* line : {RX2DPOL_PE31.get(), RX2DPOL_PB26.get(), RX2DPOL_PB27.get()}) {
        line->setState(true);
        line->setState(false);
    }
    spiExtension.init();

    serialReaderNmea_1.enableReceiving(true);
    serialReaderNmea_2.enableReceiving(true);
    serialReaderSensor.enableReceiving(true);

    // As a satellite-log relay the unit has no sensor to power.
    const QString outputParams = SysSetup->getRv2Setup().getOutputParams();
    if (outputParams != SAT_LOG)
        turnSensorOn();
}

MainHandler::~MainHandler() = default;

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
    SEN_OFF_PC21->setState(false);
    SEN_OFF_PC21->setState(true);
    timerSNF.start();
}

void MainHandler::turnSensorOff()
{
    timerSNF.stop();
    SEN_OFF_PC21->setState(false);
}

void MainHandler::sensorReset()
{
    SEN_OFF_PC21->setState(false);
    QTimer::singleShot(SENSOR_FIRST_CONTACT_MS, this, &MainHandler::turnSensorOn);
}

bool MainHandler::isSensorPowered()
{
    return SEN_OFF_PC21->getState();
}

void MainHandler::slotRequestSNF()
{
    timerSNF.stop();
    slotSendInitialConfigToSensor();
    // The sensor self test of the diagnostics starts here once diagnostics exist.
}

void MainHandler::slotSendInitialConfigToSensor()
{
    // A unit that was switched off in standby comes back in standby and wakes up when the
    // displays ask for it.
    if (SysSetup->getVpK200Setup().getSystemInStandby()) {
        SysSetup->handleStandbyChangeRequest(2, true);
        SysSetup->setWakeUpAfterPowerOff(true);
        return;
    }
    if (SysSetup->getSystemInStandby())
        return;
    if (firstConfigToSensor)
        initialConfigRepeat.start();
    firstConfigToSensor = !firstConfigToSensor;
    emit sigSendInitialConfig();
}

void MainHandler::slotSendConfigToSensor()
{
    if (!SysSetup->getSystemInStandby())
        emit sigSendConfig();
}

void MainHandler::sendInitialConfigNow()
{
    // System 4, mode word frequency band 1 x 2, water-track power 1, deep-water pulse
    // length index 3, sampling distance 0, formats "1110": the sensor's start-up set.
    MsgCFG cfg(4, 2, 1, 3, 0, QStringLiteral("1110"), 3, 3, 15, 0);
    serialReaderSensor.sendMessage(cfg.getMsgBuffer());
}

void MainHandler::slotSynchRequest(bool on)
{
    if (on == synchOn.load() && !firstSynch.load())
        return;
    firstSynch = false;
    mute_command_count = 0;
    mute_byte_command = on ? MUTE_ON : MUTE_OFF;
    serialReaderSensor.setWaitForAck(true);
    slotSendMuteCommandToRV2();
}

void MainHandler::slotSendMuteCommandToRV2()
{
    if (!serialReaderSensor.getWaitForAck())
        return;
    serialReaderSensor.sendByteArray(mute_byte_command, true);
    ++mute_command_count;
    logLine(QStringLiteral("Sent to sensor"));
    if (mute_command_count < MUTE_MAX_SENDS)
        muteTimer.start();
}

void MainHandler::slotSynchConfirmed(bool on)
{
    muteTimer.stop();
    if (muteFromStandby.load()) {
        SysSetup->confirmSystemStandby(on);
        muteFromStandby = on;
    }
    synchOn = on;
    serialReaderSensor.setWaitForAck(false);
    serialReaderSensor.setMuteOn(on);
    logLine(on ? QStringLiteral("Sensor muted") : QStringLiteral("Sensor unmuted"));
}

void MainHandler::slotSynchOffNmeaReceived(bool on)
{
    if (on != synchOn.load())
        slotSynchConfirmed(on);
}

void MainHandler::slotSetupSynchRequest(bool on)
{
    slotSynchRequest(on);
}

void MainHandler::slotShotDownSensor(bool standby)
{
    if (standby) {
        muteFromStandby = true;
        slotSynchRequest(true);
        QTimer::singleShot(STANDBY_OFF_DELAY_MS, this, &MainHandler::slotStandbyTurnSensorOff);
        return;
    }
    if (!isSensorPowered())
        slotStandbyTurnSensorOn();
    else
        slotSynchRequest(false);
}

void MainHandler::slotStandbyTurnSensorOff()
{
    if (synchOn.load())
        return;
    turnSensorOff();
    SysSetup->confirmSystemStandby(true);
    muteFromStandby = true;
}

void MainHandler::slotStandbyTurnSensorOn()
{
    turnSensorOn();
    SysSetup->confirmSystemStandby(false);
    muteFromStandby = false;
}

void MainHandler::Reload_FPGA()
{
    serialReaderSensor.sendByteArray(RELOAD_FRAME, true);
}

void MainHandler::slotReloadSensorRV2()
{
    if (!synchOn.load())
        Reload_FPGA();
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

// The display heartbeat supervision (system alert after 10 s of silence) joins here with
// the periodic handler; until then a heartbeat only keeps the pairing, which the transport
// does itself.
void MainHandler::slotDisplayHeartBeatReceived(const QString&, const QString&) {}

void MainHandler::slotSetupChanged(int)
{
    // Command 10 and the network configuration may rename the unit; the USB log follows.
    Logger::instance()->setUnitName(SysSetup->getMx44Setup().getUnitName());
}
