// The sensor line (ttyS3): reads the sensor's sentences, repeats unanswered CFG/TST
// commands, runs the XON/XOFF mute handshake and, in raw mode, collects binary blocks.
// Lives in the main thread.
#pragma once

#include "linecutter.h"
#include "serialline.h"

#include "unittimer.h"
#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>

class NmeaMessage;

class SerialSensor : public QObject
{
    Q_OBJECT
public:
    static constexpr int RAW_DATA_LENGTH = 8200;
    static constexpr int CFG_REPEAT_MS = 2000;
    static constexpr int CFG_MAX_REPETITIONS = 10;

    explicit SerialSensor(QObject* parent = nullptr);

    bool init(const char* device, int baud);
    void close();
    void enableReceiving(bool enable);
    QByteArray readAvaiable(int count, int timeoutMs);
    void discast();
    int sendMessage(const QString& text, bool topLevel = false);
    int sendByteArray(const QByteArray& bytes, bool topLevel = false);
    void setRAWDataMode(bool on);
    bool getWaitForAck() const { return waitForMute; }
    void setWaitForAck(bool wait) { waitForMute = wait; }
    bool getMuteOn() const { return muteOn; }
    void setMuteOn(bool on) { muteOn = on; }
    bool isOpen() const { return port.isOpen(); }
    QString devicePath() const { return uartDevicePath; }
    QString commandToRepeat() const { return CFG_to_repeat; }
    int repetitionCount() const { return CFG_repetition_count; }
    bool isRepeating() const { return cfgRepeatTimer.isActive(); }
    SerialLine* line() { return &port; }
    // Set once any sensor port has been opened in this process.
    static bool sensorPortStarted() { return s_portStarted.load(); }

public slots:
    void slottReadNmeaPacket();
    void repeatCFG();

signals:
    void receivedSerialNmea(NmeaMessage* message);
    void sigSynchConfirmed(bool on);
    void sigReceivedDat();
    void receivedInvalidDataFromSensor();
    void receivedValidDataFromSensor();
    void sigSendBinaryToUDP(QByteArray data);
    // A repeated command was answered or given up (the sensor command thread may send again).
    void sigCommandFinished();

private:
    void receiveNormalMode();
    void takeLine(const QString& line);
    void receiveRAWDataMode();
    void clearRepetition();

    SerialLine port;
    LineCutter lineCutter{SerialLine::MAX_LINE_BUFFER};
    bool lock = false;
    bool waitForMute = false;
    bool muteOn = false;
    bool rawDATAMode = false;
    bool rawDataFirstStart = true;
    QByteArray rawData;
    UnitTimer cfgRepeatTimer;
    QString CFG_to_repeat;
    bool CFG_repeat_top_level = false;
    int CFG_repetition_count = 0;
    QString uartDevicePath;
    bool bReceivingEnabled = false;
    bool bSendingFromApplicationEnabled = true;
    static std::atomic<bool> s_portStarted;
};
