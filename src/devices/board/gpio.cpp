#include "gpio.h"

#include "logger.h"
#include "pathresolver.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QThread>
#include <chrono>

namespace {
bool isLineNumber(const QString& number)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]{1,4}$"));
    return shape.match(number).hasMatch();
}

// Lines are exported one at a time so that each export has appeared before the next starts.
QMutex& exportLock()
{
    static QMutex lock;
    return lock;
}

void logCannotOpen(const QString& path)
{
    Logger::instance()->append(QStringLiteral("Could not open file for writing ") + path, LOG_ERROR);
}
} // namespace

GPIO::GPIO(QString name, QString number, int dir)
    : gpioName(std::move(name)), gpioNumber(std::move(number)),
      direction(dir == GPIO_OUTPUT ? GPIO_OUTPUT : GPIO_INPUT)
{
    // A line that is already exported is left as it is: rewriting the direction of an output
    // would drive it low, and the sensor power line is opened again by the periodic thread.
    if (QFile::exists(pinFile(QStringLiteral("value"))))
        return;
    exportLine();
    writeFile(pinFile(QStringLiteral("direction")),
              direction == GPIO_OUTPUT ? QStringLiteral("out") : QStringLiteral("in"));
    setEdge(QStringLiteral("both"));
}

void GPIO::setState(bool on)
{
    state = on;
    writeFile(pinFile(QStringLiteral("value")), on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool GPIO::getState()
{
    if (direction == GPIO_OUTPUT)
        return state;
    const QString path = pinFile(QStringLiteral("value"));
    QFile file(path);
    if (!isPlainName(gpioName) || !file.open(QIODevice::ReadOnly)) {
        logCannotOpen(path);
        return false;
    }
    return file.readLine(16).trimmed() == "1";
}

void GPIO::setEdge(QString newEdge)
{
    edge = std::move(newEdge);
    if (direction == GPIO_INPUT)
        writeFile(pinFile(QStringLiteral("edge")), edge);
}

bool GPIO::isPlainName(const QString& name)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_]{1,16}$"));
    return shape.match(name).hasMatch();
}

QString GPIO::valuePath() const
{
    return pinFile(QStringLiteral("value"));
}

QString GPIO::pinFile(const QString& file) const
{
    return PathResolver::resolve(QStringLiteral("/sys/class/gpio/pio") + gpioName + QLatin1Char('/') + file);
}

bool GPIO::writeFile(const QString& path, const QString& text) const
{
    // sysfs attributes always exist; never create a file the kernel would not have.
    QFile file(path);
    if (!isPlainName(gpioName) || !file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly)) {
        logCannotOpen(path);
        return false;
    }
    const QByteArray bytes = text.toLatin1();
    const bool ok = file.write(bytes) == bytes.size();
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

void GPIO::exportLine() const
{
    if (!isLineNumber(gpioNumber) || !isPlainName(gpioName)) {
        logCannotOpen(pinFile(QStringLiteral("value")));
        return;
    }
    QMutexLocker locker(&exportLock());
    if (!writeFile(PathResolver::resolve(QStringLiteral("/sys/class/gpio/export")), gpioNumber))
        return;
    // The kernel creates the line's directory during the write, but a tree maintained from
    // user space (udev permissions, an emulated board) fills it in a moment later.
    const QString directionFile = pinFile(QStringLiteral("direction"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!QFile::exists(directionFile) && std::chrono::steady_clock::now() < deadline)
        QThread::usleep(500);
}
