/*
 * Counts the sensor's data sentences as running time and keeps that count in the "sensor_timer"
 * file through SerializationController. The sentence count is held below 90000; each time it
 * reaches that, 14 hours are carried into the hour count, so the up-time is the hours plus the
 * sentences times 0.56 s. The constructor reads the file, repairs out-of-range values, and writes
 * the defaults when the read fails. The setters write at once, while counting skips writes on
 * multiples of 10000 and can be slowed by a minimum interval. delta counts sentences since the
 * last clear and is never stored in the file.
 */
#include "sensoruptimer.h"

#include "clock.h"
#include "logger.h"
#include "nmeafield.h"
#include "serializationcontroller.h"

#include <QLoggingCategory>

#include <algorithm>
#include <climits>

Q_LOGGING_CATEGORY(lcSensorUpTimer, "config.sensoruptimer")

namespace {
// Writes skip a count on a multiple of this.
constexpr int UnwrittenCountStep = 10000;
// The sensor sends one data sentence every 0.56 s; kept in hundredths so the
// up-time text is exact.
constexpr qint64 CentisecondsPerSentence = 56;

QString setupDirectory()
{
    return QLatin1String(SerializationController::SetupDirectory);
}

// Clamps to 0..INT_MAX so that sums done in 64 bits never wrap when stored back into an int field;
// e.g. INT_MAX + 5 gives INT_MAX, and -3 gives 0.
int saturated(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, 0, INT_MAX));
}
} // namespace

SensorUpTimer::SensorUpTimer(QObject* parent) : QObject(parent)
{
    readSetup();
}

QString SensorUpTimer::getSerialNumber() const
{
    return sensorTimer.getSerialNumber();
}

void SensorUpTimer::setSerialNumber(const QString& serialNumber)
{
    // Passing the serial already held keeps both counts; only a different text clears them and
    // logs the change.
    if (serialNumber != sensorTimer.getSerialNumber()) {
        Logger::instance()->append(QStringLiteral("Sensor up-time cleared for sensor ") + serialNumber,
                                   LOG_INFO);
        sensorTimer.setMsgCount(0);
        sensorTimer.setHourCount(0);
        delta = 0;
        sensorTimer.setSerialNumber(serialNumber);
    }
    writeSetup();
}

int SensorUpTimer::getMsgCount() const
{
    return sensorTimer.getMsgCount();
}

bool SensorUpTimer::setMsgCount(int count)
{
    // Keeps the rule that msgCount stays below one 14-hour rollover: 90000 is refused here rather
    // than carried into the hours, as counting would do.
    if (count < 0 || count >= SentencesPer14Hours)
        return false;
    sensorTimer.setMsgCount(count);
    writeSetup();
    return true;
}

int SensorUpTimer::getHourCount() const
{
    return sensorTimer.getHourCount();
}

bool SensorUpTimer::setHourCount(int count)
{
    if (count < 0)
        return false;
    sensorTimer.setHourCount(count);
    writeSetup();
    return true;
}

QString SensorUpTimer::getUpTime() const
{
    // Whole seconds in exact integer arithmetic, with any fraction dropped: 12345 sentences are
    // 12345 × 56 / 100 = 6913 s. With hourCount 14 that gives 14 + 1 hours, 55 minutes and 13
    // seconds, so "15:55:13".
    const qint64 seconds = qint64(sensorTimer.getMsgCount()) * CentisecondsPerSentence / 100;
    const qint64 hours = qint64(sensorTimer.getHourCount()) + seconds / 3600;
    return QStringLiteral("%1:%2:%3")
        .arg(hours)
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QList<int> SensorUpTimer::getSensorTimerMsgParameters() const
{
    bool ok = false;
    // A serial that does not parse as an integer, such as one containing letters, makes toInt fail
    // and is sent as NMEA_NA_INT.
    const int serial = sensorTimer.getSerialNumber().toInt(&ok);
    return {ok ? serial : NMEA_NA_INT, sensorTimer.getHourCount(), sensorTimer.getMsgCount()};
}

void SensorUpTimer::getDefaults(int level)
{
    if (level < 2)
        return;
    sensorTimer = SensorUpTimer_S();
    delta = 0;
    writeSetup();
}

void SensorUpTimer::slotIncMsgCount(int n)
{
    if (n < 1) {
        if (n < 0)
            qCWarning(lcSensorUpTimer) << "ignored a negative sentence count" << n;
        return;
    }
    // delta saturates and never rolls over, unlike msgCount, so it keeps growing until
    // slotClearDelta or a reset.
    delta = saturated(qint64(delta) + n);
    qint64 count = qint64(sensorTimer.getMsgCount()) + n;
    // Example: msgCount 89990 plus n = 25 gives 90015. That is one rollover, so 14 hours are added
    // and 15 is left. A large n can carry several rollovers at once.
    if (count >= SentencesPer14Hours) {
        const qint64 rollovers = count / SentencesPer14Hours;
        sensorTimer.setHourCount(saturated(sensorTimer.getHourCount() + rollovers * HoursPerRollover));
        count %= SentencesPer14Hours;
    }
    sensorTimer.setMsgCount(static_cast<int>(count));
    // A count that lands exactly on a multiple, including 0 right after a rollover, is left
    // unwritten; the next count writes it.
    if (count % UnwrittenCountStep == 0)
        return;
    // lastWriteMs is set by every writeSetup, so a write from a setter also restarts this wait.
    if (minimumWriteIntervalMs > 0 && Clock::nowMs() - lastWriteMs < minimumWriteIntervalMs)
        return;
    writeSetup();
}

void SensorUpTimer::slotIncMsgCount()
{
    slotIncMsgCount(1);
}

void SensorUpTimer::slotClearDelta()
{
    delta = 0;
}

bool SensorUpTimer::normalise(SensorUpTimer_S& timer)
{
    bool changed = false;
    // Example: msgCount 200000 with hourCount 3 becomes msgCount 20000 and 3 + 2 × 14 = 31 hours.
    if (timer.getHourCount() < 0) {
        timer.setHourCount(0);
        changed = true;
    }
    if (timer.getMsgCount() < 0) {
        timer.setMsgCount(0);
        changed = true;
    } else if (timer.getMsgCount() >= SentencesPer14Hours) {
        const int rollovers = timer.getMsgCount() / SentencesPer14Hours;
        timer.setHourCount(saturated(qint64(timer.getHourCount()) + qint64(rollovers) * HoursPerRollover));
        timer.setMsgCount(timer.getMsgCount() % SentencesPer14Hours);
        changed = true;
    }
    return changed;
}

bool SensorUpTimer::readSetup()
{
    // Reads into a copy, so a failed read leaves the live record as it was; keys missing from the
    // file keep the copy's current values.
    SensorUpTimer_S read = sensorTimer;
    if (!SerializationController::Deserialize(read, QLatin1String(FileName), setupDirectory(), true)) {
        // A missing or unusable file resets to the defaults and writes them. On a unit that is not
        // the main unit, Deserialize returns false and Serialize writes nothing.
        sensorTimer = SensorUpTimer_S();
        delta = 0;
        writeSetup();
        return false;
    }
    const bool repaired = normalise(read);
    sensorTimer = read;
    // Writes the repair back at once so that the file matches the values in memory.
    if (repaired) {
        Logger::instance()->append(QStringLiteral("Sensor up-time file out of range, corrected"),
                                   LOG_WARNING);
        writeSetup();
    }
    return true;
}

bool SensorUpTimer::writeSetup()
{
    // Stamped before the write, and stamped even when the write fails, so the throttle in
    // slotIncMsgCount counts from the attempt.
    lastWriteMs = Clock::nowMs();
    return SerializationController::Serialize(sensorTimer, QLatin1String(FileName), setupDirectory(), true);
}

bool SensorUpTimer::saveToFile(const QString& suffix) const
{
    return SerializationController::Serialize(sensorTimer, QLatin1String(FileName) + suffix,
                                              QLatin1String(SerializationController::SavedConfigsDirectory),
                                              true);
}

bool SensorUpTimer::loadFromFile(const QString& suffix)
{
    SensorUpTimer_S read = sensorTimer;
    if (!SerializationController::Deserialize(read, QLatin1String(FileName) + suffix,
                                              QLatin1String(SerializationController::SavedConfigsDirectory),
                                              true))
        return false;
    // Unlike readSetup, a repaired load is neither logged nor written; the loaded values reach
    // "sensor_timer" only with the next write.
    normalise(read);
    sensorTimer = read;
    return true;
}
