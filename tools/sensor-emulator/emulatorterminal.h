// A pseudo-terminal standing in for the sensor's UART: the emulator holds the master side,
// the unit opens the slave, usually through a link at the device path it expects.
// Lives in the main thread.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

class EmulatorTerminal : public QObject
{
    Q_OBJECT
public:
    explicit EmulatorTerminal(QObject* parent = nullptr);
    ~EmulatorTerminal() override;
    EmulatorTerminal(const EmulatorTerminal&) = delete;
    EmulatorTerminal& operator=(const EmulatorTerminal&) = delete;

    // Opens the pair and sets the slave up as the unit's UART: raw, 8N1, 4800 baud,
    // no flow control. False with a reason when the system refuses.
    bool open(QString* error);
    void close();
    bool isOpen() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }

    // Makes the slave reachable at `path` as a symbolic link, creating missing folders.
    // A symbolic link already there (left by an earlier run) is replaced; any other
    // file is never touched and the call fails.
    bool createLink(const QString& path, QString* error);
    // Removes the link, but only while it still points at this terminal's slave.
    void removeLink();
    QString linkPath() const { return m_linkPath; }

    // Writes without blocking: the number of bytes the terminal took (0 when its buffer
    // is full), -1 on an error.
    qint64 write(const QByteArray& bytes);
    // True while another process (the unit, a test) holds the slave open. Without a
    // way to watch the slave, true whenever the terminal is open.
    bool peerOpen();
    // Reads whatever the slave side has written and emits it.
    void readPending();

signals:
    void sigBytesReceived(const QByteArray& bytes);
    void sigPeerOpenChanged(bool open);

private:
    void consumeWatchEvents();

    int m_master = -1;
    // Held open for the terminal's whole life: the line keeps its settings between the
    // unit's opens, and the master never sees a hang-up that would spin its notifier.
    int m_slave = -1;
    // inotify on the slave: counts the opens and closes of everybody else.
    int m_watch = -1;
    int m_peerOpens = 0;
    QString m_slavePath;
    QString m_linkPath;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_watchNotifier = nullptr;
};
