// A pseudo-terminal pair standing in for a UART: the unit opens the slave side as its
// serial device, a peer (the sensor emulator, a test) reads and writes the master side.
#pragma once

#include <QByteArray>
#include <QString>

class PseudoTerminal
{
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Opens a new pair with the slave in raw 8N1 mode; false with errno kept on failure.
    bool open();
    // Makes the slave reachable under `linkPath` (a symbolic link, replaced if present).
    bool link(const QString& linkPath);
    void close();

    int masterFd() const { return m_master; }
    QString slavePath() const { return m_slavePath; }
    bool isOpen() const { return m_master >= 0; }

    qint64 write(const QByteArray& bytes);
    // Reads what is pending on the master side, waiting at most `timeoutMs` for the first byte.
    QByteArray read(int timeoutMs);

private:
    int m_master = -1;
    // Kept open so that the slave side does not hang up between the peer's opens.
    int m_slaveKeeper = -1;
    QString m_slavePath;
    QString m_link;
};
