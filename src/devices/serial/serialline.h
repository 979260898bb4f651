// One UART on a QSerialPort: opening by board device name, bounded output, and recovery
// from a peer that hangs up. SerialReader and SerialSensor read their lines through it.
// Lives in the thread that owns the port (the main thread).
#pragma once

#include "unittimer.h"
#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringView>

class SerialLine : public QObject
{
    Q_OBJECT
public:
    static constexpr int RETRY_INTERVAL_MS = 2000;
    // Longest text kept while waiting for a line feed; a peer that never ends its
    // lines must not grow memory.
    static constexpr int MAX_LINE_BUFFER = 4096;

    explicit SerialLine(QObject* parent = nullptr);
    ~SerialLine() override;

    static bool isAcceptedBaud(int baud);
    // What the service log shows of input that is thrown away: the first bytes with anything
    // outside printable ASCII as <0xhh>, then the count, e.g. "ab<0x01>... (32822 bytes)". A
    // babbling peer must not put its noise, or megabytes of it, into the log.
    static QString discardedExcerpt(QStringView text);
    static constexpr int DISCARD_EXCERPT_CHARS = 48;
    // Opens "/dev/<device>" (through the path root) at the given rate, 8N1, no flow control.
    bool open(const QString& device, int baud);
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }
    int baud() const { return m_baud; }

    // Writes the bytes whole, or not at all when the line already holds about one second of
    // output; returns the bytes accepted (0 when dropped or closed).
    qint64 writeBounded(const QByteArray& bytes);
    qint64 droppedWrites() const { return m_dropped; }
    QByteArray readAll();
    qint64 bytesAvailable() const;
    bool waitForReadyRead(int ms);
    QSerialPort* port() { return &m_port; }

public slots:
    // Tries to open a lost port again (driven by the retry timer; tests call it).
    void slotRetryOpen();

signals:
    void readyRead();
    void sigPortLost(const QString& path);
    void sigPortRestored(const QString& path);

private slots:
    void slotError(QSerialPort::SerialPortError error);

private:
    bool openPort();

    QSerialPort m_port;
    QString m_path;
    int m_baud = 0;
    bool m_lost = false;
    bool m_wantOpen = false;
    qint64 m_dropped = 0;
    qint64 m_lastDropLog = 0;
    UnitTimer m_retryTimer;
};
