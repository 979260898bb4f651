// The service log: lines collected in memory and written once a second to numbered
// files on a mounted USB stick. Lines may come from any thread.
#pragma once

#include "nmeamessageerrortype.h"

#include "unittimer.h"
#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>

enum LogLevel
{
    LOG_ERROR = 0,
    LOG_WARNING = 1,
    LOG_INFO = 2,
    LOG_DEBUG = 3,
};

// Lives in the main thread (its timer and the file writing run there); append() and
// appendNmeaError() may be called from any thread.
class Logger : public QObject
{
    Q_OBJECT
public:
    static Logger* instance();
    // The process uses instance(); a test builds its own logger with a clean buffer.
    explicit Logger(QObject* parent = nullptr);

    void append(const QString& text, LogLevel level = LOG_INFO);
    void appendNmeaError(const QString& a, const QString& b, NmeaMessageErrorType error);
    static QString getLogLevelString(int level);
    static QString getNmeaErrorReason(int error);
    QString getTimeString() const;
    bool checkIfUSB_Present();
    // Chooses the name of the next log file (and compresses the previous one); the caller
    // decides when it takes effect.
    QString getLogName();
    void bufferCheck();

    // The unit name that log files are named after (from the main unit's setup record).
    // A name that cannot be a plain file name on the stick falls back to "Main Unit".
    void setUnitName(const QString& name);
    // The current UTC time stamp text (from the GPS input); empty gives "000000.00".
    void setTimeString(const QString& utc);
    // Lines written to the buffer so far (tests and the demo read the log through this).
    QString bufferedText() const;
    // The file the next write goes to, relative to the stick's folder; empty before a stick was seen.
    QString currentLogName() const;
    // The stick's folder on this host, with a trailing "/".
    static QString usbFolder();

    // Size above which a new file is started (30 MiB minus one byte).
    static constexpr qint64 MaxLogFileSize = 31457279;
    // Lines kept in memory while no stick takes them.
    static constexpr int MaxBufferedLines = 999;

public slots:
    void dump();

signals:
    void sigDevicePresent();

private:
    static void startInstanceTimer();
    void startDumpTimer();
    void addLineLocked(const QString& line);
    QString fileUnitName() const;

    std::atomic<bool> m_previous_stick_state{false};
    std::atomic<bool> m_stick_state{false};
    static std::atomic<Logger*> m_instance;
    UnitTimer m_dump_timer;
    QString m_log_name;
    QString m_buffer;
    int m_lines = 0;
    QString m_unit_name;
    QString m_time_string;
    mutable QMutex m_lock;
};
