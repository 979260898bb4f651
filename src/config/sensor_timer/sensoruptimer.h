// The sensor's running time. The sensor sends one data sentence every 0.56 s, so counting
// them measures how long it has run: 90000 sentences are 14 hours. The count belongs to
// one sensor and starts again when a sensor with another serial number is fitted.
#pragma once

#include "sensoruptimer_s.h"

#include <QList>
#include <QObject>
#include <QString>

// Lives in the main thread; the sensor data handling calls slotIncMsgCount there for
// every data sentence.
class SensorUpTimer : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* FileName = "sensor_timer";
    static constexpr int SentencesPer14Hours = 90000;
    static constexpr int HoursPerRollover = 14;

    // Reads the file; without one the defaults are written.
    explicit SensorUpTimer(QObject* parent = nullptr);

    QString getSerialNumber() const;
    // Another sensor: both counts and the delta start from 0. Written in every case.
    void setSerialNumber(const QString& serialNumber);
    int getMsgCount() const;
    // 0 to 89999; anything else is refused (false). Written when accepted.
    bool setMsgCount(int count);
    int getHourCount() const;
    // Not negative; refused (false) otherwise. Written when accepted.
    bool setHourCount(int count);
    int getDelta() const { return delta; }
    bool getSetupReceivedFlag() const { return setupReceivedFlag; }
    void setSetupReceivedFlag(bool flag) { setupReceivedFlag = flag; }

    // "H:MM:SS" from the hours and the sentences counted since ("7:00:00" for 45000
    // sentences and no hours).
    QString getUpTime() const;

    // The values of the up-time record (ICM 36): serial number as an integer (the
    // not-available value when it is not one), hour count, message count.
    QList<int> getSensorTimerMsgParameters() const;

    // Serial number "150000" and no time, written; only at level 2 and above (and the
    // first start), as the sensor's time is part of the unit's identity.
    void getDefaults(int level);

    // False when the file could not be read (the defaults are then written). Values out of
    // range in the file are brought into range and written back.
    bool readSetup();
    bool writeSetup();
    bool saveToFile(const QString& suffix) const;
    bool loadFromFile(const QString& suffix);

    // Counting writes the file after nearly every sentence. A positive interval (ms, by
    // the clock) lets counted sentences wait until it has passed since the last write; the
    // setters and a new serial number always write. 0, the default, writes every time.
    void setMinimumWriteIntervalMs(qint64 ms) { minimumWriteIntervalMs = ms; }

public slots:
    // n sentences counted (n below 1 is ignored). The file is written after every count
    // that does not end on a multiple of 10000.
    void slotIncMsgCount(int n);
    void slotIncMsgCount();
    void slotClearDelta();

private:
    // Negative counts to 0; a sentence count of 14 hours or more carried into the hours.
    static bool normalise(SensorUpTimer_S& timer);

    SensorUpTimer_S sensorTimer;
    bool setupReceivedFlag = false;
    int delta = 0;
    qint64 minimumWriteIntervalMs = 0;
    qint64 lastWriteMs = 0;
};
