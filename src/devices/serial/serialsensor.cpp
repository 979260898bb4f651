/*
 * Drives the sensor line, which has two receive modes chosen by setRAWDataMode. In normal mode
 * each read first looks for the awaited XON or XOFF byte of the mute handshake; otherwise lines go
 * through the LineCutter to takeLine, which parses and signals them. A sent command containing CFG
 * or TST is kept and resent by a single-shot timer until the sensor echoes the same keyword or
 * CFG_MAX_REPETITIONS resends have gone unanswered; either way sigCommandFinished is emitted. In
 * raw mode the input after a '$' marker is cut into RAW_DATA_LENGTH blocks for UDP, and
 * application sends are refused unless top-level.
 */
#include "serialsensor.h"

#include "handover.h"
#include "logger.h"
#include "nmeaparser.h"

#include <QElapsedTimer>
#include <QThread>
#include <memory>

// Process-wide: set by the first successful init() of any instance and never cleared here.
std::atomic<bool> SerialSensor::s_portStarted{false};

namespace {
constexpr char XON = 0x11;
constexpr char XOFF = 0x13;
} // namespace

SerialSensor::SerialSensor(QObject* parent) : QObject(parent), port(this), cfgRepeatTimer(this)
{
    // Single-shot: repeatCFG restarts it after each resend, so repeating stops by itself once
    // repeatCFG returns without restarting it.
    cfgRepeatTimer.setSingleShot(true);
    cfgRepeatTimer.setInterval(CFG_REPEAT_MS);
    connect(&cfgRepeatTimer, &UnitTimer::timeout, this, &SerialSensor::repeatCFG);
}

bool SerialSensor::init(const char* device, int baud)
{
    Logger::instance()->append(QStringLiteral("OPEN SENSOR PORT WITH: ") + QString::number(baud) +
                                   QStringLiteral(" baud"),
                               LOG_INFO);
    if (!SerialLine::isAcceptedBaud(baud))
        return false;
    // Disconnecting first keeps a second init() from connecting the slot twice, and at 115200
    // leaves the slot unconnected.
    disconnect(&port, &SerialLine::readyRead, this, &SerialSensor::slottReadNmeaPacket);
    const bool opened = port.open(QString::fromLatin1(device), baud);
    uartDevicePath = port.path();
    if (!opened) {
        Logger::instance()->append(QStringLiteral("Error opening port: ") + uartDevicePath, LOG_ERROR);
        return false;
    }
    lineCutter.clear();
    Logger::instance()->append(QStringLiteral("Opened port for reading: ") + uartDevicePath, LOG_INFO);
    // At 115200 the firmware upgrade and raw-data tasks read the port themselves.
    if (baud != 115200)
        connect(&port, &SerialLine::readyRead, this, &SerialSensor::slottReadNmeaPacket);
    s_portStarted.store(true);
    return true;
}

void SerialSensor::close()
{
    // Until some sensor port has opened in this process, close() does nothing, not even logging.
    if (!s_portStarted.load())
        return;
    disconnect(&port, &SerialLine::readyRead, this, &SerialSensor::slottReadNmeaPacket);
    port.close();
    Logger::instance()->append(QStringLiteral("Closed port ") + uartDevicePath, LOG_INFO);
}

void SerialSensor::enableReceiving(bool enable)
{
    bReceivingEnabled = enable;
}

QByteArray SerialSensor::readAvaiable(int count, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (port.bytesAvailable() < count && elapsed.elapsed() < timeoutMs)
        port.waitForReadyRead(static_cast<int>(std::max<qint64>(1, timeoutMs - elapsed.elapsed())));
    // Unlike SerialReader, a timeout with nothing received returns an empty array without calling
    // read().
    if (port.bytesAvailable() == 0)
        return QByteArray();
    return port.port()->read(count);
}

void SerialSensor::discast()
{
    port.readAll();
}

int SerialSensor::sendMessage(const QString& text, bool topLevel)
{
    // A new CFG or TST command replaces any command still being repeated and restarts the count
    // and the 2000 ms wait.
    if (text.contains(QLatin1String("CFG")) || text.contains(QLatin1String("TST"))) {
        CFG_repetition_count = 0;
        CFG_to_repeat = text;
        CFG_repeat_top_level = topLevel;
        cfgRepeatTimer.start();
    }
    Logger::instance()->append(QStringLiteral("Sending message to sensor: ") + text, LOG_INFO);
    return sendByteArray(text.toLatin1(), topLevel);
}

int SerialSensor::sendByteArray(const QByteArray& bytes, bool topLevel)
{
    Logger::instance()->append(QStringLiteral("To sensor: ") + QString::fromLatin1(bytes), LOG_INFO);
    // The message is logged even when sending is blocked; while raw mode has disabled sending,
    // only top-level sends go out.
    if (!bSendingFromApplicationEnabled && !topLevel)
        return 0;
    return static_cast<int>(port.writeBounded(bytes));
}

void SerialSensor::setRAWDataMode(bool on)
{
    rawDATAMode = on;
    bSendingFromApplicationEnabled = !on;
    // Whether raw mode is switched on or off, the next raw read starts by discarding what is
    // buffered.
    rawDataFirstStart = true;
}

void SerialSensor::clearRepetition()
{
    cfgRepeatTimer.stop();
    CFG_to_repeat.clear();
    CFG_repeat_top_level = false;
    CFG_repetition_count = 0;
    emit sigCommandFinished();
}

void SerialSensor::repeatCFG()
{
    if (CFG_to_repeat.isEmpty())
        return;
    ++CFG_repetition_count;
    // Traced: the first send at 0 ms, resends at 2000 through 20000 ms (counts 1 to 10), then at
    // 22000 ms count 11 gives up, so a command goes out 11 times at most.
    if (CFG_repetition_count <= CFG_MAX_REPETITIONS) {
        sendByteArray(CFG_to_repeat.toLatin1(), CFG_repeat_top_level);
        cfgRepeatTimer.start();
        return;
    }
    // Copied because clearRepetition empties CFG_to_repeat.
    const QString command = CFG_to_repeat;
    clearRepetition();
    Logger::instance()->append(
        QStringLiteral("Sending: ") + command + QStringLiteral(" FAILED!!!!!!!!!!!!!!!!!!!!!!"), LOG_ERROR);
}

void SerialSensor::slottReadNmeaPacket()
{
    if (rawDATAMode)
        receiveRAWDataMode();
    else
        receiveNormalMode();
}

void SerialSensor::receiveNormalMode()
{
    const QByteArray bytes = port.readAll();
    if (waitForMute) {
        // While muted the code waits for XON, otherwise for XOFF. Once the awaited byte is seen,
        // the state flips and the rest of that read is not passed to the line cutter.
        const char awaited = muteOn ? XON : XOFF;
        if (bytes.contains(awaited)) {
            const bool nowMuted = !muteOn;
            waitForMute = false;
            muteOn = nowMuted;
            emit sigSynchConfirmed(nowMuted);
            return;
        }
    }

    lineCutter.feed(
        bytes, [this](const QString& line) { takeLine(line); },
        [](LineCutter::Discard kind, QStringView text) {
            // Text before a sentence start is logged here as an error, while SerialReader does not
            // log it.
            if (kind == LineCutter::Discard::BeforeStart)
                Logger::instance()->append(QStringLiteral("Rejected message from sensor: ") +
                                               SerialLine::discardedExcerpt(text),
                                           LOG_ERROR);
            else
                Logger::instance()->append(QStringLiteral("discard buffer from sensor: ") +
                                               SerialLine::discardedExcerpt(text),
                                           LOG_WARNING);
        });
}

void SerialSensor::takeLine(const QString& line)
{
    // The sensor's echo of a configuration or test command ends its repetition.
    if (cfgRepeatTimer.isActive() &&
        ((line.contains(QLatin1String("CFG")) && CFG_to_repeat.contains(QLatin1String("CFG"))) ||
         (line.contains(QLatin1String("TST")) && CFG_to_repeat.contains(QLatin1String("TST")))))
        clearRepetition();

    std::unique_ptr<NmeaMessage> message(NmeaParser::parse(line));
    if (message->errorType() != NO_ERROR) {
        Logger::instance()->append(QStringLiteral("Error NMEA: ") + line + QStringLiteral(" Error ID: ") +
                                       QString::number(message->errorType()),
                                   LOG_ERROR);
        Logger::instance()->appendNmeaError(QStringLiteral("Invalid message from sensor"), line,
                                            message->errorType());
        emit receivedInvalidDataFromSensor();
    }
    Logger::instance()->append(QStringLiteral("Received message from sensor: ") + line, LOG_INFO);
    emit receivedValidDataFromSensor();
    // Only DAT sentences raise sigReceivedDat.
    if (message->messageType() == QLatin1String("DAT"))
        emit sigReceivedDat();
    if (bReceivingEnabled)
        handover::handOver(this, &SerialSensor::receivedSerialNmea, std::move(message));
}

void SerialSensor::receiveRAWDataMode()
{
    // The first read after setRAWDataMode throws away everything buffered, this read's data
    // included, so blocks start at a fresh marker.
    if (rawDataFirstStart) {
        discast();
        rawDataFirstStart = false;
        rawData.clear();
        lineCutter.clear();
        return;
    }
    const QByteArray bytes = port.readAll();
    if (rawData.isEmpty()) {
        // The first '$' and the seven bytes after it are skipped: a 100-byte read with '$' at
        // index 10 keeps bytes 18 to 99, 82 bytes. If the read ends inside those eight bytes
        // nothing is kept, and the next read looks for '$' again.
        const qsizetype k = bytes.indexOf('$');
        if (k < 0)
            return;
        if (bytes.size() > k + 8)
            rawData = bytes.mid(k + 8);
    } else {
        rawData.append(bytes);
    }
    // Full 8200-byte blocks go out in order; a shorter remainder waits for more bytes.
    while (rawData.size() >= RAW_DATA_LENGTH) {
        emit sigSendBinaryToUDP(rawData.left(RAW_DATA_LENGTH));
        rawData.remove(0, RAW_DATA_LENGTH);
    }
}
