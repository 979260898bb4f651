#include "serialreader.h"

#include "handover.h"
#include "logger.h"
#include "nmeaparser.h"

#include <QElapsedTimer>
#include <memory>

SerialReader::SerialReader(QObject* parent) : QObject(parent), port(this)
{
    connect(&port, &SerialLine::readyRead, this, &SerialReader::readNmeaPacket);
}

bool SerialReader::init(const char* device, int baud)
{
    if (!SerialLine::isAcceptedBaud(baud))
        return false;
    const QString name = QString::fromLatin1(device);
    m_sensor_port = name == QLatin1String("ttyS3");
    const bool opened = port.open(name, baud);
    uartDevicePath = port.path();
    if (!opened) {
        Logger::instance()->append(QStringLiteral("Error opening port: ") + uartDevicePath, LOG_ERROR);
        return false;
    }
    lineCutter.clear();
    Logger::instance()->append(QStringLiteral("Opened port for reading: ") + uartDevicePath, LOG_INFO);
    return true;
}

void SerialReader::close()
{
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
    if (m_sensor_port)
        Logger::instance()->append(text, LOG_INFO);
    return static_cast<int>(port.writeBounded(text.toLatin1()));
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
    std::unique_ptr<NmeaMessage> message(NmeaParser::parse(line));
    if (message->errorType() != NO_ERROR)
        Logger::instance()->append(QStringLiteral("Error NMEA:") + line + QStringLiteral("Error index: ") +
                                       QString::number(message->errorType()),
                                   LOG_ERROR);
    if (bReceivingEnabled)
        handover::handOver(this, &SerialReader::receivedSerialNmea, std::move(message));
}
