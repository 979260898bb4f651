/*
 * Drives one NMEA or debug line. Received bytes go through the LineCutter into takeLine, which
 * parses each sentence and, while receiving is enabled, hands the parsed message on through
 * receivedSerialNmea. Output goes either straight to the line (the sensor port and raw byte
 * arrays) or through the OutputQueue, whose writer is the line's bounded write. init() must
 * succeed before anything is sent; it resets the cutter and the queue for the new port.
 */
#include "serialreader.h"

#include "handover.h"
#include "logger.h"
#include "nmeaparser.h"

#include <QElapsedTimer>
#include <memory>

SerialReader::SerialReader(QObject* parent)
    : QObject(parent), port(this),
      m_output([this](const QByteArray& bytes) { return port.writeBounded(bytes); })
{
    connect(&port, &SerialLine::readyRead, this, &SerialReader::readNmeaPacket);
}

bool SerialReader::init(const char* device, int baud)
{
    if (!SerialLine::isAcceptedBaud(baud))
        return false;
    const QString name = QString::fromLatin1(device);
    // Only ttyS3 counts as the sensor port, whose sentences skip the output queue.
    m_sensor_port = name == QLatin1String("ttyS3");
    const bool opened = port.open(name, baud);
    uartDevicePath = port.path();
    if (!opened) {
        Logger::instance()->append(QStringLiteral("Error opening port: ") + uartDevicePath, LOG_ERROR);
        return false;
    }
    // Partial text and queued sentences from a previous port must not reach the new one.
    lineCutter.clear();
    m_output.clear();
    m_output.setBaud(baud);
    m_output.setName(uartDevicePath);
    Logger::instance()->append(QStringLiteral("Opened port for reading: ") + uartDevicePath, LOG_INFO);
    return true;
}

void SerialReader::close()
{
    m_output.clear();
    port.close();
    Logger::instance()->append(QStringLiteral("Closed port ") + uartDevicePath, LOG_INFO);
}

void SerialReader::enableReceiving(bool enable)
{
    bReceivingEnabled = enable;
}

QByteArray SerialReader::readAvaiable(int count, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // Waits in slices until count bytes are buffered or the time runs out, with each wait at least
    // 1 ms. read() may then return fewer than count bytes, or none after a timeout.
    while (port.bytesAvailable() < count && elapsed.elapsed() < timeoutMs)
        port.waitForReadyRead(static_cast<int>(std::max<qint64>(1, timeoutMs - elapsed.elapsed())));
    return port.port()->read(count);
}

void SerialReader::discast()
{
    port.readAll();
}

int SerialReader::sendMessage(const QString& text)
{
    if (m_sensor_port) {
        Logger::instance()->append(text, LOG_INFO);
        return static_cast<int>(port.writeBounded(text.toLatin1()));
    }
    const QByteArray bytes = text.toLatin1();
    // Returns the sentence's length when it was queued and 0 when it was refused or the port is
    // closed, the same meaning as a direct write.
    return queueMessage(text, OutputQueue::priorityOf(bytes)) ? static_cast<int>(bytes.size()) : 0;
}

bool SerialReader::queueMessage(const QString& text, OutputPriority priority)
{
    if (!port.isOpen())
        return false;
    return m_output.enqueue(text.toLatin1(), priority);
}

int SerialReader::sendByteArray(const QByteArray& bytes)
{
    return static_cast<int>(port.writeBounded(bytes));
}

void SerialReader::readNmeaPacket()
{
    lineCutter.feed(
        port.readAll(), [this](const QString& line) { takeLine(line); },
        [](LineCutter::Discard kind, QStringView text) {
            // Text before a sentence's start is the tail of one cut short: not worth a line.
            if (kind != LineCutter::Discard::BeforeStart)
                Logger::instance()->append(
                    QStringLiteral("discard nmea buff: ") + SerialLine::discardedExcerpt(text), LOG_WARNING);
        });
}

void SerialReader::takeLine(const QString& line)
{
    // The unique_ptr frees the message when receiving is disabled; otherwise handOver takes
    // ownership.
    std::unique_ptr<NmeaMessage> message(NmeaParser::parse(line));
    if (message->errorType() != NO_ERROR)
        Logger::instance()->append(QStringLiteral("Error NMEA:") + line + QStringLiteral("Error index: ") +
                                       QString::number(message->errorType()),
                                   LOG_ERROR);
    if (bReceivingEnabled)
        handover::handOver(this, &SerialReader::receivedSerialNmea, std::move(message));
}
