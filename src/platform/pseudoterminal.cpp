/*
 * Wraps a POSIX pseudo-terminal pair. open() creates the master, unlocks and configures the slave,
 * and holds a descriptor on the slave. link() publishes the slave under a chosen path, write() and
 * read() work the non-blocking master, and close() tears everything down; open() and the
 * destructor both run close().
 */
#include "pseudoterminal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::~PseudoTerminal()
{
    close();
}

bool PseudoTerminal::open()
{
    close();
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0)
        return false;
    // grantpt and unlockpt must both succeed before the slave can be opened.
    if (grantpt(master) != 0 || unlockpt(master) != 0) {
        ::close(master);
        return false;
    }
    char name[128];
    if (ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        return false;
    }
    const int keeper = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    // A failed slave open does not fail open(): the pair is kept, with no keeper descriptor and
    // the slave settings left untouched.
    if (keeper >= 0) {
        termios tio{};
        if (tcgetattr(keeper, &tio) == 0) {
            cfmakeraw(&tio);
            // CLOCAL ignores the modem control lines and CREAD enables the receiver, on top of the
            // raw mode set by cfmakeraw.
            tio.c_cflag |= CLOCAL | CREAD;
            cfsetispeed(&tio, B4800);
            cfsetospeed(&tio, B4800);
            tcsetattr(keeper, TCSANOW, &tio);
        }
    }
    m_master = master;
    m_slaveKeeper = keeper;
    m_slavePath = QString::fromLocal8Bit(name);
    return true;
}

bool PseudoTerminal::link(const QString& linkPath)
{
    if (m_master < 0)
        return false;
    QDir().mkpath(QFileInfo(linkPath).absolutePath());
    QFile::remove(linkPath);
    if (!QFile::link(m_slavePath, linkPath))
        return false;
    m_link = linkPath;
    return true;
}

void PseudoTerminal::close()
{
    if (!m_link.isEmpty()) {
        // Only remove the link if it still points at this terminal.
        if (QFileInfo(m_link).symLinkTarget() == m_slavePath)
            QFile::remove(m_link);
        m_link.clear();
    }
    if (m_slaveKeeper >= 0)
        ::close(m_slaveKeeper);
    if (m_master >= 0)
        ::close(m_master);
    // Resetting both descriptors to -1 makes a second close, or the destructor after it, do
    // nothing.
    m_slaveKeeper = -1;
    m_master = -1;
}

qint64 PseudoTerminal::write(const QByteArray& bytes)
{
    if (m_master < 0)
        return -1;
    // A peer that does not read fills the terminal's buffer: give up after a while rather
    // than wait for ever, and report what went out.
    qint64 written = 0;
    int idlePolls = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0) {
            // EAGAIN comes from O_NONBLOCK when the buffer is full. Each poll waits up to 100 ms,
            // and only a poll that times out or fails is counted, so about 2 s without progress
            // ends the loop; any progress resets the count.
            if ((errno == EAGAIN || errno == EINTR) && idlePolls < 20) {
                pollfd p{m_master, POLLOUT, 0};
                if (::poll(&p, 1, 100) <= 0)
                    ++idlePolls;
                continue;
            }
            return written > 0 ? written : -1;
        }
        idlePolls = 0;
        written += n;
    }
    return written;
}

QByteArray PseudoTerminal::read(int timeoutMs)
{
    QByteArray out;
    if (m_master < 0)
        return out;
    pollfd p{m_master, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return out;
    char buffer[4096];
    // After the first byte, the master is drained with non-blocking reads until one returns
    // nothing or fails with EAGAIN.
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        out.append(buffer, static_cast<qsizetype>(n));
    }
    return out;
}
