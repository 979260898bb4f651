// The service log: lines collected in memory and written once a second to numbered
// files on a mounted USB stick. Lines may come from any thread.
#pragma once

#include "nmeamessageerrortype.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>

enum LogLevel
{
    LOG_ERROR = 0,
    LOG_WARNING = 1,
    LOG_INFO = 2,
    LOG_DEBUG = 3,
};

class Logger : public QObject
{
    Q_OBJECT
public:
    static Logger* instance();

    void append(const QString& text, LogLevel level = LOG_INFO);
    void appendNmeaError(const QString& a, const QString& b, NmeaMessageErrorType error);
    static QString getLogLevelString(int level);
    static QString getNmeaErrorReason(int error);
    QString getTimeString() const;
    bool checkIfUSB_Present();
    QString getLogName();
    void bufferCheck();

    // The unit name that log files are named after (from the main unit's setup record).
    void setUnitName(const QString& name);
    // The current UTC time stamp text (from the GPS input); empty gives "000000.00".
    void setTimeString(const QString& utc);
    // Lines written to the buffer so far (tests and the demo read the log through this).
    QString bufferedText() const;

public slots:
    void dump();

signals:
    void sigDevicePresent();

private:
    Logger();

    bool m_previous_stick_state = false;
    bool m_stick_state = false;
    QTimer m_dump_timer;
    QString m_log_name;
    QString m_buffer;
    int m_lines = 0;
    QString m_unit_name;
    QString m_time_string;
    mutable QMutex m_lock;
};
