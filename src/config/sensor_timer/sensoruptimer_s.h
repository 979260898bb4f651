// The sensor's accumulated running time, counted in its data sentences, kept in
// "sensor_timer": the sensor's serial number, sentences since the last full 14 hours, and
// whole hours.
#pragma once

#include "setuprecord.h"

#include <QObject>
#include <QString>

// A value record; used on the thread that owns it (the main thread).
class SensorUpTimer_S : public SetupRecord
{
    Q_OBJECT
    Q_PROPERTY(QString serialNumber READ getSerialNumber WRITE setSerialNumber)
    Q_PROPERTY(int msgCount READ getMsgCount WRITE setMsgCount)
    Q_PROPERTY(int hourCount READ getHourCount WRITE setHourCount)

public:
    SensorUpTimer_S() = default;

    QString getSerialNumber() const { return serialNumber; }
    void setSerialNumber(const QString& text) { serialNumber = text; }
    int getMsgCount() const { return msgCount; }
    void setMsgCount(int count) { msgCount = count; }
    int getHourCount() const { return hourCount; }
    void setHourCount(int count) { hourCount = count; }

private:
    QString serialNumber = QStringLiteral("150000");
    int msgCount = 0;
    int hourCount = 0;
};
