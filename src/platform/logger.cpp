/*
 * Collects log lines from any thread in a text buffer guarded by a mutex. Once a second, a timer
 * moves them into a numbered file on the USB stick when one is mounted. Each dump rereads the
 * mount table; when the stick appears, a new file name is chosen and sigDevicePresent is emitted.
 * File names are the unit name plus an eight-digit counter; a file grown past the size limit is
 * gzipped and the counter moves on. Without a stick, lines stay in the buffer until the line limit
 * drops them.
 */
#include "logger.h"

#include "commandrunner.h"
#include "compiledateandtime.h"
#include "pathresolver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QThread>

Q_LOGGING_CATEGORY(lcLogger, "platform.logger")

namespace {
const QString DefaultUnitName = QStringLiteral("Main Unit");
const QString UsbMountPoint = QStringLiteral("/media/usb0");
// Shown as the time field until setTimeString has supplied a UTC time.
const QString EmptyTime = QStringLiteral("000000.00");
const QString LineEnd = QStringLiteral("\r\n");
// The stick is FAT formatted: these characters cannot appear in its file names.
const QString ForbiddenInFileName = QStringLiteral("/\\:*?\"<>|");
constexpr int MaxUnitNameLength = 64;

// The unit name comes from displays over the network, so it is checked before it becomes
// part of a path: it must stay one plain, visible file name inside the stick's folder.
bool isUsableUnitName(const QString& name)
{
    // Refused, for example: empty or all-blank names, more than 64 characters, a leading dot, any
    // "..", control or line-separator characters, and any character forbidden on FAT.
    if (name.trimmed().isEmpty() || name.size() > MaxUnitNameLength)
        return false;
    if (name.startsWith(QLatin1Char('.')) || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control ||
            c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            return false;
        if (ForbiddenInFileName.contains(c))
            return false;
    }
    return true;
}
} // namespace

std::atomic<Logger*> Logger::m_instance{nullptr};

Logger::Logger(QObject* parent) : QObject(parent), m_dump_timer(this)
{
    m_dump_timer.setInterval(1000);
    connect(&m_dump_timer, &UnitTimer::timeout, this, &Logger::dump);
    startDumpTimer();
}

Logger* Logger::instance()
{
    static Logger* const logger = [] {
        // Never deleted: lines may be logged until the very end of the process.
        auto* created = new Logger;
        // m_instance lets the static pre-routine reach the logger without calling instance()
        // again.
        m_instance.store(created);
        // Logged before the application object exists (version handling at start-up):
        // the timer starts as soon as the application is created.
        if (!QCoreApplication::instance())
            qAddPreRoutine(&Logger::startInstanceTimer);
        return created;
    }();
    return logger;
}

void Logger::startInstanceTimer()
{
    if (Logger* logger = m_instance.load())
        logger->startDumpTimer();
}

void Logger::startDumpTimer()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // moveToThread only works when called from the object's current thread, so a call from any
    // other thread leaves the logger where it is. After the move, the timer start is queued so
    // that it runs in the main thread.
    if (thread() != app->thread()) {
        // Created by a worker thread: the files are written from the main event loop.
        if (thread() != QThread::currentThread())
            return;
        moveToThread(app->thread());
        QMetaObject::invokeMethod(
            &m_dump_timer, [this] { m_dump_timer.start(); }, Qt::QueuedConnection);
        return;
    }
    // From the main thread the timer starts at once; from elsewhere the start is queued to the
    // main thread.
    if (QThread::currentThread() == thread())
        m_dump_timer.start();
    else
        QMetaObject::invokeMethod(
            &m_dump_timer, [this] { m_dump_timer.start(); }, Qt::QueuedConnection);
}

QString Logger::getLogLevelString(int level)
{
    switch (level) {
    case LOG_ERROR:
        return QStringLiteral("ERROR:   ");
    case LOG_WARNING:
        return QStringLiteral("WARNING: ");
    case LOG_INFO:
        return QStringLiteral("INFO:    ");
    case LOG_DEBUG:
        return QStringLiteral("DEBUG:   ");
    default:
        return QStringLiteral("???:     ");
    }
}

QString Logger::getNmeaErrorReason(int error)
{
    return nmeaErrorText(error);
}

QString Logger::getTimeString() const
{
    QMutexLocker locker(&m_lock);
    return m_time_string.isEmpty() ? EmptyTime : m_time_string;
}

void Logger::setTimeString(const QString& utc)
{
    QMutexLocker locker(&m_lock);
    m_time_string = utc;
}

void Logger::setUnitName(const QString& name)
{
    QMutexLocker locker(&m_lock);
    m_unit_name = name;
}

QString Logger::bufferedText() const
{
    QMutexLocker locker(&m_lock);
    return m_buffer;
}

QString Logger::currentLogName() const
{
    QMutexLocker locker(&m_lock);
    return m_log_name;
}

QString Logger::usbFolder()
{
    return PathResolver::resolve(UsbMountPoint) + QLatin1Char('/');
}

void Logger::addLineLocked(const QString& line)
{
    // Once the count exceeds MaxBufferedLines, the whole buffer is dropped before the new line
    // goes in, so unsaved lines are lost in one block rather than trimmed. Callers must hold
    // m_lock.
    if (m_lines > MaxBufferedLines) {
        m_buffer.clear();
        m_lines = 0;
    }
    m_buffer += line;
    ++m_lines;
}

void Logger::bufferCheck()
{
    QMutexLocker locker(&m_lock);
    if (m_lines > MaxBufferedLines) {
        m_buffer.clear();
        m_lines = 0;
    }
}

void Logger::append(const QString& text, LogLevel level)
{
    QString line = text;
    // Only the exact "\r\n" pair is removed, so a lone "\r" or "\n" stays. For example, "link up"
    // at time 123456.00 is stored as "link up,123456.00\r\n".
    line.remove(LineEnd);
    qCDebug(lcLogger).noquote() << getLogLevelString(level) + line;
    // The time is read before m_lock is taken, because getTimeString takes the same lock.
    const QString time = getTimeString();
    QMutexLocker locker(&m_lock);
    addLineLocked(line + QLatin1Char(',') + time + LineEnd);
}

void Logger::appendNmeaError(const QString& a, const QString& b, NmeaMessageErrorType error)
{
    if (error == NO_ERROR)
        return;
    // A received sentence keeps its "\r\n"; a stray carriage return would garble the line,
    // so both line-end characters go.
    auto oneLine = [](QString s) {
        s.remove(QLatin1Char('\n'));
        s.remove(QLatin1Char('\r'));
        return s;
    };
    const QString prefix = QStringLiteral("- ") + getLogLevelString(LOG_ERROR);
    const QString time = getTimeString();
    const QString first = prefix + oneLine(a) + QStringLiteral(": ") + oneLine(b);
    const QString second = prefix + getNmeaErrorReason(error);
    qCDebug(lcLogger).noquote() << first;
    qCDebug(lcLogger).noquote() << second;
    QMutexLocker locker(&m_lock);
    // Both lines are added under one lock, so no other thread's line can fall between them.
    addLineLocked(first + QLatin1Char(' ') + time + LineEnd);
    addLineLocked(second + QLatin1Char(' ') + time + LineEnd);
}

bool Logger::checkIfUSB_Present()
{
    QStringList mountPoints;
    QFile mtab(PathResolver::resolve(QStringLiteral("/etc/mtab")));
    if (mtab.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!mtab.atEnd()) {
            const QStringList fields =
                QString::fromLocal8Bit(mtab.readLine()).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Reading stops at the first line with fewer than two fields, so mounts listed after
            // it are not seen.
            if (fields.size() < 2)
                break;
            mountPoints << fields.at(1);
        }
    }
    const bool present = mountPoints.contains(UsbMountPoint);
    m_stick_state.store(present);
    return present;
}

QString Logger::fileUnitName() const
{
    QString name;
    {
        QMutexLocker locker(&m_lock);
        name = m_unit_name;
    }
    if (isUsableUnitName(name))
        return name;
    qCWarning(lcLogger).noquote() << "unit name unusable as a file name, logging as" << DefaultUnitName;
    return DefaultUnitName;
}

QString Logger::getLogName()
{
    const QString unit = fileUnitName();
    const QDir folder(usbFolder());
    // Only this unit's files match: the escaped unit name, exactly eight digits, ".txt" and any
    // suffix such as ".gz".
    const QRegularExpression ownFile(QRegularExpression::anchoredPattern(QRegularExpression::escape(unit) +
                                                                         QStringLiteral("[0-9]{8}\\.txt.*")));

    QString greatest;
    const QStringList files = folder.entryList({QStringLiteral("*.txt*")}, QDir::Files);
    // Plain string comparison orders the zero-padded counters numerically: "Main
    // Unit00000009.txt.gz" sorts before "Main Unit00000010.txt".
    for (const QString& file : files)
        if (ownFile.match(file).hasMatch() && file > greatest)
            greatest = file;

    if (greatest.isEmpty())
        return unit + QStringLiteral("00000001.txt");

    // If the greatest file is still uncompressed, it is gzipped in the background; the name
    // returned always carries a new number.
    if (!greatest.contains(QStringLiteral(".gz")))
        CommandRunner::startDetached(QStringLiteral("/bin/gzip"), {usbFolder() + greatest});

    // Worked case: the greatest file "Main Unit00000007.txt.gz" reads as 7 and yields "Main
    // Unit00000008.txt".
    const int number = greatest.mid(unit.size(), 8).toInt();
    return unit + QStringLiteral("%1").arg(number + 1, 8, 10, QLatin1Char('0')) + QStringLiteral(".txt");
}

void Logger::dump()
{
    // The state from the last tick is saved before the check overwrites it, so an insertion shows
    // as absent-then-present on exactly one tick.
    m_previous_stick_state.store(m_stick_state.load());
    const bool present = checkIfUSB_Present();
    if (present && !m_previous_stick_state.load()) {
        const QString name = getLogName();
        {
            QMutexLocker locker(&m_lock);
            m_log_name = name;
        }
        emit sigDevicePresent();
    }
    if (!present)
        return;

    QString text;
    QString name;
    {
        QMutexLocker locker(&m_lock);
        if (m_buffer.isEmpty())
            return;
        // The swap takes the text out under the lock, so appends go on during the slower file
        // write.
        text.swap(m_buffer);
        m_lines = 0;
        name = m_log_name;
    }

    const QString path = usbFolder() + name;
    // The file must sit directly in the stick folder. An empty name, or one that resolves
    // elsewhere, drops the lines taken out.
    if (name.isEmpty() || QFileInfo(path).absolutePath() + QLatin1Char('/') != usbFolder()) {
        qCWarning(lcLogger) << "no usable log file name, lines dropped";
        return;
    }

    // The full file still takes this write; compressing it waits until the write is done,
    // so gzip never reads a file that is being appended to.
    const bool full = QFileInfo(path).size() > MaxLogFileSize;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write(text.toUtf8());
        file.write(QByteArrayLiteral("\nVersion: ") +
                   CompileDateAndTime::getCompileTimestampAsNumber().toUtf8() + QByteArrayLiteral("\n"));
        file.close();
    } else {
        qCWarning(lcLogger).noquote() << "cannot open" << path << "- lines dropped";
    }

    // getLogName now gzips the greatest uncompressed file, and the next dump writes to the next
    // number.
    if (full) {
        const QString next = getLogName();
        QMutexLocker locker(&m_lock);
        m_log_name = next;
    }
}
