#include "logger.h"

// Minimal logger: keeps lines in memory and mirrors them to the debug output. The USB
// file handling is added on top of this.

Logger::Logger() = default;

Logger* Logger::instance()
{
    static Logger* logger = new Logger;
    return logger;
}

void Logger::append(const QString& text, LogLevel)
{
    QString line = text;
    line.remove(QStringLiteral("\r\n"));
    QMutexLocker locker(&m_lock);
    m_buffer += line + QLatin1Char(',') + (m_time_string.isEmpty() ? QStringLiteral("000000.00") : m_time_string) +
                QStringLiteral("\r\n");
    ++m_lines;
}

void Logger::appendNmeaError(const QString& a, const QString& b, NmeaMessageErrorType error)
{
    if (error == NO_ERROR)
        return;
    append(a + QStringLiteral(": ") + b + QLatin1Char(' ') + nmeaErrorText(error), LOG_ERROR);
}

QString Logger::getLogLevelString(int) { return QString(); }
QString Logger::getNmeaErrorReason(int error) { return nmeaErrorText(error); }
QString Logger::getTimeString() const { return m_time_string; }
bool Logger::checkIfUSB_Present() { return false; }
QString Logger::getLogName() { return m_log_name; }
void Logger::bufferCheck() {}
void Logger::setUnitName(const QString& name) { m_unit_name = name; }
void Logger::setTimeString(const QString& utc) { m_time_string = utc; }

QString Logger::bufferedText() const
{
    QMutexLocker locker(&m_lock);
    return m_buffer;
}

void Logger::dump() {}
