/*
 * Keeps saturating counts of rejected data in an ErrorCountLog and saves them through
 * SerializationController. A fixed table ties each counter's error identifier and name to the
 * log's getter, setter and limit, and every lookup resolves to a row position. Each change takes a
 * copy of the log first, and commit compares the two. An unchanged log writes nothing; the first
 * change writes at once and starts a single-shot timer; later changes set a pending flag that the
 * timeout or the destructor flushes.
 */
#include "errorcounter.h"

#include "logger.h"
#include "serializationcontroller.h"
#include "unittimer.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcErrorCounter, "config.errorcounter")

namespace {
struct CounterRow
{
    int id;
    const char* name;
    uint (ErrorCountLog::*get)() const;
    void (ErrorCountLog::*set)(uint);
    uint limit;
};

// Row order matters: the named increase methods pass the fixed positions 0 to 7, and RejectedIndex
// is the last row. The total must stay last, and existing rows must keep their places.
const CounterRow Counters[ErrorCounter::CounterCount] = {
    {ERR_TYPE_UDP_CRC, "udpCrcError", &ErrorCountLog::getUdpCrcError, &ErrorCountLog::setUdpCrcError,
     ErrorCounter::CounterLimit},
    {ERR_TYPE_TAG_CRC, "linesWithTagCrcError", &ErrorCountLog::getLinesWithTagCrcError,
     &ErrorCountLog::setLinesWithTagCrcError, ErrorCounter::CounterLimit},
    {ERR_TYPE_TAG_SYNTAX, "linesWithTagSyntaxError", &ErrorCountLog::getLinesWithTagSyntaxError,
     &ErrorCountLog::setLinesWithTagSyntaxError, ErrorCounter::CounterLimit},
    {ERR_TYPE_TAG_FRAMING, "linesWithTagFramingError", &ErrorCountLog::getLinesWithTagFramingError,
     &ErrorCountLog::setLinesWithTagFramingError, ErrorCounter::CounterLimit},
    {ERR_TYPE_MSG_LENGTH, "incorrectMsgLength", &ErrorCountLog::getIncorrectMsgLength,
     &ErrorCountLog::setIncorrectMsgLength, ErrorCounter::CounterLimit},
    {ERR_TYPE_UDP_OVERFLOW, "udpOverflowReasem", &ErrorCountLog::getUdpOverflowReasem,
     &ErrorCountLog::setUdpOverflowReasem, ErrorCounter::CounterLimit},
    {ERR_TYPE_NMEA_FORMAT, "msgFormatError", &ErrorCountLog::getMsgFormatError,
     &ErrorCountLog::setMsgFormatError, ErrorCounter::CounterLimit},
    {ERR_TYPE_BAD_SIG_QUALITY, "badSigQuality", &ErrorCountLog::getBadSigQuality,
     &ErrorCountLog::setBadSigQuality, ErrorCounter::CounterLimit},
    {ERR_TYPE_REJECTED, "rejectedMsgs", &ErrorCountLog::getRejectedMsgs, &ErrorCountLog::setRejectedMsgs,
     ErrorCounter::RejectedLimit},
};

constexpr int RejectedIndex = ErrorCounter::CounterCount - 1;

// Linear search over the nine rows. It gives -1 for an unknown identifier, which the index-based
// getters turn into their not-found results.
int indexOfId(int id)
{
    for (int i = 0; i < ErrorCounter::CounterCount; ++i) {
        if (Counters[i].id == id)
            return i;
    }
    return -1;
}

int indexOfName(const QString& name)
{
    for (int i = 0; i < ErrorCounter::CounterCount; ++i) {
        if (name == QLatin1String(Counters[i].name))
            return i;
    }
    return -1;
}

// Saturates: at the limit the setter is not called, so 99 stays 99 and a total of 792 stays 792.
void addOne(ErrorCountLog& log, int index)
{
    const CounterRow& row = Counters[index];
    const uint value = (log.*row.get)();
    if (value < row.limit)
        (log.*row.set)(value + 1);
}

QString logDirectory()
{
    return QLatin1String(SerializationController::LogDirectory);
}
} // namespace

ErrorCounter* ErrorCounter::getInstance()
{
    // Created on the first call; the language runs this initialisation once, even when first calls
    // race.
    static ErrorCounter* const instance = new ErrorCounter;
    return instance;
}

ErrorCounter::ErrorCounter(QObject* parent) : QObject(parent), m_writeTimer(new UnitTimer(this))
{
    m_writeTimer->setSingleShot(true);
    m_writeTimer->setInterval(WriteIntervalMs);
    connect(m_writeTimer, &UnitTimer::timeout, this, &ErrorCounter::writePending);
    // An unreadable file is replaced by zero counts, which countLogReset also writes out.
    if (!readFromLogFile())
        countLogReset();
}

void ErrorCounter::increaseByIndex(int index)
{
    // The copy lets commit see whether anything moved. With the counter at 99, the total at 792
    // and the same latest code already stored, nothing changes and nothing is written.
    const ErrorCountLog before = countLog;
    if (index != RejectedIndex) {
        countLog.setLatestErrorCode(static_cast<uint>(Counters[index].id));
        addOne(countLog, index);
    }
    // Each kind also adds to the total, so one UDP CRC error turns counts 5 and 20 into 6 and 21.
    addOne(countLog, RejectedIndex);
    commit(before);
}

ErrorCounter::~ErrorCounter()
{
    if (m_writePending)
        writeToLogFile();
}

void ErrorCounter::commit(const ErrorCountLog& before)
{
    if (countLog == before)
        return;
    // Inside the interval only the flag is set, and the timeout writes the latest state. A burst
    // of 500 changes within one second therefore costs two writes.
    if (m_writeTimer->isActive()) {
        m_writePending = true;
        return;
    }
    writeToLogFile();
    m_writeTimer->start();
}

void ErrorCounter::writePending()
{
    if (!m_writePending)
        return;
    m_writePending = false;
    writeToLogFile();
    // Restarting puts the next write a full interval after this one. A timeout with nothing
    // pending lets the timer stop, so the next change is written at once.
    m_writeTimer->start();
}

void ErrorCounter::udpCrcErrorIncrease()
{
    increaseByIndex(0);
}

void ErrorCounter::linesWithTagCrcErrorIncrease()
{
    increaseByIndex(1);
}

void ErrorCounter::linesWithTagSyntaxErrorIncrease()
{
    increaseByIndex(2);
}

void ErrorCounter::linesWithTagFramingErrorIncrease()
{
    increaseByIndex(3);
}

void ErrorCounter::incorrectMsgLengthIncrease()
{
    increaseByIndex(4);
}

void ErrorCounter::udpOverflowReasemIncrease()
{
    increaseByIndex(5);
}

void ErrorCounter::msgFormatErrorIncrease()
{
    increaseByIndex(6);
}

void ErrorCounter::badSigQualityIncrease()
{
    increaseByIndex(7);
}

void ErrorCounter::rejectedMsgsIncrease()
{
    increaseByIndex(RejectedIndex);
}

bool ErrorCounter::increaseById(int id)
{
    const int index = indexOfId(id);
    if (index < 0)
        return false;
    increaseByIndex(index);
    return true;
}

void ErrorCounter::slotErrors(int errorType)
{
    if (!increaseById(errorType))
        qCWarning(lcErrorCounter) << "ignored unknown error type" << errorType;
}

void ErrorCounter::setLatestErrorCode(uint code)
{
    const ErrorCountLog before = countLog;
    countLog.setLatestErrorCode(code);
    commit(before);
}

uint ErrorCounter::getLatestErrorCode() const
{
    return countLog.getLatestErrorCode();
}

uint ErrorCounter::getErrorCountByID(int id) const
{
    return getErrorCountByIndex(indexOfId(id));
}

uint ErrorCounter::getErrorCountByIndex(int index) const
{
    // Also catches the -1 from a failed identifier or name lookup, giving 0.
    if (index < 0 || index >= CounterCount)
        return 0;
    return (countLog.*Counters[index].get)();
}

uint ErrorCounter::getErrorCountByName(const QString& name) const
{
    return getErrorCountByIndex(indexOfName(name));
}

int ErrorCounter::getErrorIdByName(const QString& name) const
{
    return getErrorIdByIndex(indexOfName(name));
}

int ErrorCounter::getErrorIdByIndex(int index) const
{
    if (index < 0 || index >= CounterCount)
        return -1;
    return Counters[index].id;
}

QList<uint> ErrorCounter::getListOfErrorCodes() const
{
    QList<uint> out;
    for (const CounterRow& row : Counters)
        out.append(static_cast<uint>(row.id));
    return out;
}

QList<uint> ErrorCounter::getListOfErrorCounts() const
{
    QList<uint> out;
    for (const CounterRow& row : Counters)
        out.append((countLog.*row.get)());
    return out;
}

void ErrorCounter::countLogReset()
{
    countLog = ErrorCountLog();
    Logger::instance()->append(QStringLiteral("XXXXXXXXXX Error counter reset"), LOG_INFO);
    // Written directly, outside the throttle, so the reset reaches the file even inside an
    // interval.
    writeToLogFile();
}

bool ErrorCounter::readFromLogFile()
{
    // Read into a copy, so a failed read leaves the current counts untouched.
    ErrorCountLog read = countLog;
    if (!SerializationController::Deserialize(read, QLatin1String(FileName), logDirectory(), true))
        return false;
    bool clamped = false;
    for (const CounterRow& row : Counters) {
        // A stored value above its limit, such as rejectedMsgs 1000, is brought down to 792 and
        // the corrected file is written back. Later increments then start from the saturated
        // count.
        if ((read.*row.get)() > row.limit) {
            (read.*row.set)(row.limit);
            clamped = true;
        }
    }
    countLog = read;
    if (clamped)
        writeToLogFile();
    return true;
}

bool ErrorCounter::writeToLogFile()
{
    return SerializationController::Serialize(countLog, QLatin1String(FileName), logDirectory(), true);
}
