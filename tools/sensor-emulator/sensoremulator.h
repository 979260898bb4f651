// The emulated RV2 sensor at the far end of the sensor line: data sentences twice a
// second, answers to the unit's commands, the mute handshake, the firmware reload, and
// the faults a test asks for. Time comes from Clock, ticks from slotTick, so a test drives
// it without waiting. Lives in the main thread.
#pragma once

#include "inputframer.h"
#include "linepacer.h"
#include "nmeafield.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class EmulatorTerminal;
class QTimer;

class SensorEmulator : public QObject
{
    Q_OBJECT
public:
    // What the next data sentence reports; names as in MsgDAT. NMEA_NA_* marks a value
    // the sensor does not have (an empty field).
    struct Values
    {
        int systemID = 4;
        float fwdSpeedWater = 10.0f;
        int fwdSigQualityWater = 9;
        float aftSpeedWater = 10.0f;
        int aftSigQualityWater = 9;
        float fTemperature = 12.5f;
        int tiltX = 10;
        int tiltY = -20;
        int tiltZ = 980;
        // Ground speeds differ from the water speeds: identical ones make the unit reload.
        float fwdSpeedGround = 10.4f;
        int fwdSigQualityGround = 9;
        float aftSpeedGround = 10.4f;
        int aftSigQualityGround = 9;
        float depthFwd = 23.4f;
        float depthAft = 23.6f;
    };

    // Information pages; the firmware revision is in hundredths as on the line.
    struct Info
    {
        QString serialNumber = QStringLiteral("1-16");
        QString hardwareRev = QStringLiteral("A9");
        int firmwareHundredths = 214;
        int scalingForBeam1 = 100;
        int scalingForBeam2 = 100;
        float offsetTempSens = 0.5f;
        float scalingTempSpeed = 1.02f;
        QString frequency = QStringLiteral("1000");
        int tiltCalibration[11] = {0, 1, 12, -3, 1, 20, 4, -1, 980, 2, 0};
    };

    struct Faults
    {
        qint64 silentUntilMs = 0; // nothing at all is sent or acted on before this time
        bool hang = false;        // as silent, until the reload frame arrives
        bool identical = false;   // ground speeds reported equal to the water speeds
        int noiseBytes = 0;       // noise after every data sentence
        int badChecksumEvery = 0; // every n-th data sentence with a wrong checksum
        int garbageEvery = 0;     // a garbage line after every n-th data sentence
        bool unansweredCfg = false;
        bool unansweredTst = false;
        bool unansweredSnf = false;
        bool unansweredMute = false;   // "$",0x13,"$" neither acknowledged nor obeyed
        bool unansweredUnmute = false; // "$",0x11,"$" neither acknowledged nor obeyed
    };

    struct Counters
    {
        qint64 dataSentences = 0;
        qint64 answers = 0;
        qint64 bytesWritten = 0;
        qint64 bytesDropped = 0; // sent while nobody had the line open
        qint64 framesReceived = 0;
    };

    static constexpr int TICK_MS = 500;     // two data sentences a second
    static constexpr int DRAIN_MS = 10;     // how often paced bytes are handed to the line
    static constexpr int RESTART_MS = 1000; // silence after the reload frame
    static constexpr int LINE_BAUD = 4800;
    static constexpr int MAX_SENTENCE = 82; // NMEA: "$" to line feed
    static constexpr int MAX_QUEUED = 4096; // bytes waiting for the line at most

    explicit SensorEmulator(EmulatorTerminal* line, QObject* parent = nullptr);

    // Starts the tick and drain timers; tests call the slots instead.
    void start();

    const Values& values() const { return m_values; }
    // False (and nothing changed) when the data sentence would no longer fit in 82 characters.
    bool setValues(const Values& values, QString* reason);
    Info& info() { return m_info; }
    Faults& faults() { return m_faults; }
    const Faults& faults() const { return m_faults; }
    const Counters& counters() const { return m_counters; }
    void setDat5(bool on) { m_dat5 = on; }
    bool dat5() const { return m_dat5; }
    bool isMuted() const { return m_muted; }
    bool isRestarting() const;
    bool isSilent() const;

    // Behaves as on the reload frame: drops what it was sending, is silent for about a
    // second, then sends data again, unmuted.
    void restart();
    // Puts bytes on the line as they are (after what is already queued).
    void sendRaw(const QByteArray& bytes, const QString& note);
    QString statusText() const;

    // The data sentences the current values give; for tests and the 82-character check.
    QByteArray dat4Sentence() const;
    QByteArray dat5Sentence() const;
    QByteArray snfPage(int page) const;
    // Bytes queued but not yet on the line.
    qint64 queuedBytes() const;

public slots:
    void slotTick();
    void slotDrain();
    void slotBytesReceived(const QByteArray& bytes);

signals:
    // One frame the unit sent, and what the sensor made of it.
    void sigReceived(const QByteArray& bytes, const QString& note);
    // One frame once its last byte is on the line (or dropped with the note saying so).
    void sigSent(const QByteArray& bytes, const QString& note);

private:
    struct OutFrame
    {
        QByteArray bytes;
        QString note;
        qsizetype written = 0;
    };

    void handleFrame(const InputFramer::Frame& frame);
    QString handleControl(char control);
    QString handleLine(const QByteArray& line);
    QString answerCommand(const QString& type, const QStringList& fields);
    void queue(const QByteArray& bytes, const QString& note);
    void queueDataSentence(const QByteArray& sentence);
    QByteArray noise(int count);
    QByteArray garbageLine();

    EmulatorTerminal* m_line;
    InputFramer m_framer;
    LinePacer m_pacer{LINE_BAUD};
    QTimer* m_tickTimer;
    QTimer* m_drainTimer;
    QList<OutFrame> m_queue;
    Values m_values;
    Info m_info;
    Faults m_faults;
    Counters m_counters;
    bool m_dat5 = false;
    bool m_muted = false;
    qint64 m_restartUntilMs = 0;
    quint32 m_noiseState = 0x2545F491u; // fixed seed: a run can be repeated byte for byte
    int m_garbageKind = 0;
    bool m_holdDrain = false;
};
