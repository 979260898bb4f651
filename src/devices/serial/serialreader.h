// An NMEA channel ("Nmea_1" on ttyS1, "Nmea_2" on ttyS2) or the debug port (ttyS0): cuts
// received bytes into lines, parses them and emits the sentence objects; writes output.
// Lives in the main thread.
#pragma once

#include "linecutter.h"
#include "outputqueue.h"
#include "serialline.h"

#include <QByteArray>
#include <QObject>
#include <QQueue>
#include <QString>

class NmeaMessage;

class SerialReader : public QObject
{
    Q_OBJECT
public:
    explicit SerialReader(QObject* parent = nullptr);

    bool init(const char* device, int baud);
    void close();
    void enableReceiving(bool enable);
    bool isReceivingEnabled() const { return bReceivingEnabled; }
    QByteArray readAvaiable(int count, int timeoutMs);
    void discast();
    // NMEA channels: the sentence waits in the paced output queue by its type's priority (or
    // the one given) and is dropped whole when the line is full; true when it was queued.
    // The sensor and debug ports write at once.
    int sendMessage(const QString& text);
    bool queueMessage(const QString& text, OutputPriority priority);
    OutputQueue& outputQueue() { return m_output; }
    int sendByteArray(const QByteArray& bytes);
    bool getWaitForAck() const { return waitForMute; }
    void setWaitForAck(bool wait) { waitForMute = wait; }
    bool getMuteOn() const { return muteOn; }
    void setMuteOn(bool on) { muteOn = on; }
    bool isOpen() const { return port.isOpen(); }
    QString devicePath() const { return uartDevicePath; }
    qint64 droppedSentences() const { return port.droppedWrites() + m_output.dropped(); }
    SerialLine* line() { return &port; }

public slots:
    void readNmeaPacket();

signals:
    void receivedSerialNmea(NmeaMessage* message);
    void sigSynchConfirmed(bool on);
    void sigReceivedDat();
    void receivedInvalidDataFromSensor();
    void receivedValidDataFromSensor();
    void sigSendBinaryToUDP(QByteArray data);

private:
    void takeLine(const QString& line);

    SerialLine port;
    OutputQueue m_output;
    bool m_sensor_port = false;
    LineCutter lineCutter{SerialLine::MAX_LINE_BUFFER};
    QQueue<NmeaMessage*> message_buffer;
    bool lock = false;
    bool waitForMute = false;
    bool muteOn = false;
    QString uartDevicePath;
    bool bReceivingEnabled = false;
};
