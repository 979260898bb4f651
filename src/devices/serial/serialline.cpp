/*
 * Wraps one QSerialPort opened 8N1 without flow control, and adds a bounded write, a single report
 * when the port is lost and a timed reopen. open() records the path and rate and sets m_wantOpen.
 * slotError closes the port on a read, write or resource error and starts the retry timer. The
 * timer's slotRetryOpen then reopens with the same settings until it succeeds or close() clears
 * m_wantOpen. m_lost keeps a loss from being reported twice and keeps retries from running while
 * the port works.
 */
#include "serialline.h"

#include "clock.h"
#include "logger.h"
#include "pathresolver.h"

SerialLine::SerialLine(QObject* parent) : QObject(parent), m_port(this), m_retryTimer(this)
{
    m_retryTimer.setInterval(RETRY_INTERVAL_MS);
    // The port's readyRead is passed on as this object's own signal, so readers connect to
    // SerialLine and not to the port.
    connect(&m_port, &QSerialPort::readyRead, this, &SerialLine::readyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialLine::slotError);
    connect(&m_retryTimer, &UnitTimer::timeout, this, &SerialLine::slotRetryOpen);
}

SerialLine::~SerialLine() = default;

bool SerialLine::isAcceptedBaud(int baud)
{
    // Only these three rates pass; callers check before open(), which itself takes any rate.
    return baud == 4800 || baud == 38400 || baud == 115200;
}

bool SerialLine::open(const QString& device, int baud)
{
    // Closing first lets open() switch device or rate on a port that is already open.
    if (m_port.isOpen())
        m_port.close();
    m_path = PathResolver::resolve(QStringLiteral("/dev/") + device);
    m_baud = baud;
    m_wantOpen = true;
    m_lost = false;
    // Clearing m_lost and stopping the timer keeps a retry left over from an earlier loss from
    // reopening the old path.
    m_retryTimer.stop();
    return openPort();
}

bool SerialLine::openPort()
{
    m_port.setPortName(m_path);
    m_port.setBaudRate(m_baud);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    return m_port.open(QIODevice::ReadWrite);
}

void SerialLine::close()
{
    m_wantOpen = false;
    m_retryTimer.stop();
    if (m_port.isOpen())
        m_port.close();
}

bool SerialLine::isOpen() const
{
    return m_port.isOpen();
}

qint64 SerialLine::writeBounded(const QByteArray& bytes)
{
    if (!m_port.isOpen() || bytes.isEmpty())
        return 0;
    // A UART carries baud / 10 bytes a second; more than that queued is a backlog that
    // would only make every later sentence older.
    const qint64 capacity = std::max<qint64>(m_baud / 10, 82);
    // Capacity is a tenth of the baud rate: 480 bytes at 4800, 3840 at 38400, 11520 at 115200; the
    // 82-byte floor only matters below 820 baud. Bytes still queued count too, so a 100-byte
    // sentence with 400 bytes pending at 4800 is refused whole.
    if (m_port.bytesToWrite() + bytes.size() > capacity) {
        ++m_dropped;
        const qint64 now = Clock::nowMs();
        // The first drop is logged at once because m_lastDropLog starts at 0; later drops are
        // logged at most once a minute, each time with the running total.
        if (m_lastDropLog == 0 || now - m_lastDropLog >= 60000) {
            m_lastDropLog = now;
            Logger::instance()->append(
                QStringLiteral("Output overrun on %1, sentences dropped: %2").arg(m_path).arg(m_dropped),
                LOG_WARNING);
        }
        return 0;
    }
    return m_port.write(bytes);
}

QByteArray SerialLine::readAll()
{
    return m_port.readAll();
}

qint64 SerialLine::bytesAvailable() const
{
    return m_port.bytesAvailable();
}

bool SerialLine::waitForReadyRead(int ms)
{
    return m_port.waitForReadyRead(ms);
}

void SerialLine::slotError(QSerialPort::SerialPortError error)
{
    // A hung-up peer (a closed pseudo-terminal, an unplugged adapter) makes every read fail at
    // once; close and report it once instead of spinning, then try again now and then.
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError &&
        error != QSerialPort::WriteError)
        return;
    // Once the port is lost, more errors from the closed port are ignored; after close() no loss
    // is reported.
    if (m_lost || !m_wantOpen)
        return;
    m_lost = true;
    m_port.close();
    Logger::instance()->append(QStringLiteral("Serial port lost: ") + m_path, LOG_ERROR);
    emit sigPortLost(m_path);
    m_retryTimer.start();
}

void SerialLine::slotRetryOpen()
{
    if (!m_lost || !m_wantOpen)
        return;
    // A failed open leaves the timer running, so the next tick tries again.
    if (!openPort())
        return;
    m_lost = false;
    m_retryTimer.stop();
    Logger::instance()->append(QStringLiteral("Serial port reopened: ") + m_path, LOG_INFO);
    emit sigPortRestored(m_path);
}

QString SerialLine::discardedExcerpt(QStringView text)
{
    QString out;
    const QStringView shown = text.left(DISCARD_EXCERPT_CHARS);
    // Each replaced character grows to at least six ("<0xhh>"), and 24 leaves room for the "..."
    // and the count suffix.
    out.reserve(shown.size() * 6 + 24);
    for (const QChar c : shown) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7f)
            out += c;
        else
            out += QStringLiteral("<0x%1>").arg(static_cast<uint>(u), 2, 16, QLatin1Char('0'));
    }
    if (text.size() > shown.size())
        out += QLatin1String("...");
    // The count is of the whole text, not the excerpt: 100 characters of input show 48 of them,
    // then "..." and " (100 bytes)".
    out += QStringLiteral(" (%1 bytes)").arg(text.size());
    return out;
}
