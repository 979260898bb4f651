/*
 * Presents the emulator as a serial device: a pseudo-terminal whose slave end is set up like the
 * unit's UART and can be reached through a symlink, with the emulator reading and writing on the
 * master end. open creates and configures both ends and attaches two socket notifiers. The one on
 * the master forwards received bytes through sigBytesReceived. The one on an inotify watch of the
 * slave path counts opens and closes by other processes and reports changes through
 * sigPeerOpenChanged. close frees the notifiers before their descriptors, and a failing open calls
 * it to undo its partial work.
 */
#include "emulatorterminal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

namespace {
QString systemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), qt_error_string(errno));
}

// Adds the status flags and sets close-on-exec; false when any of the three fcntl calls fails.
bool setFlags(int fd, int statusFlags)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | statusFlags) == 0 &&
           ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

// What the unit's UART driver would present: 8 data bits, no parity, one stop bit, no
// flow control, no line editing or echo. XON/XOFF must stay plain data because the mute
// handshake is made of those very bytes.
bool configureAsUart(int fd)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return false;
    ::cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // A read on the slave returns as soon as one byte is there, with no inter-byte timer.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, B4800);
    ::cfsetospeed(&t, B4800);
    return ::tcsetattr(fd, TCSANOW, &t) == 0;
}
} // namespace

EmulatorTerminal::EmulatorTerminal(QObject* parent) : QObject(parent) {}

EmulatorTerminal::~EmulatorTerminal()
{
    removeLink();
    close();
}

bool EmulatorTerminal::open(QString* error)
{
    if (isOpen())
        return true;
    // Every failure closes whatever was already opened, so a failed open leaves nothing behind.
    const auto fail = [&](const char* what) {
        if (error != nullptr)
            *error = systemError(what);
        close();
        return false;
    };
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return fail("posix_openpt");
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        return fail("grantpt/unlockpt");
    char name[PATH_MAX] = {};
    if (::ptsname_r(m_master, name, sizeof name) != 0)
        return fail("ptsname");
    m_slavePath = QString::fromLocal8Bit(name);
    if (!setFlags(m_master, O_NONBLOCK))
        return fail("fcntl");
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_slave < 0)
        return fail("open slave");
    if (!configureAsUart(m_slave))
        return fail("tcsetattr");

    // Watched only after our own open, so the count holds nobody but the others.
    m_watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Without a working watch m_watch stays -1, and peerOpen then always reports a peer.
    if (m_watch >= 0 && ::inotify_add_watch(m_watch, name, IN_OPEN | IN_CLOSE) < 0) {
        ::close(m_watch);
        m_watch = -1;
    }
    if (m_watch >= 0) {
        m_watchNotifier = new QSocketNotifier(m_watch, QSocketNotifier::Read, this);
        connect(m_watchNotifier, &QSocketNotifier::activated, this, [this] { peerOpen(); });
    }
    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &EmulatorTerminal::readPending);
    return true;
}

void EmulatorTerminal::close()
{
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_watchNotifier;
    m_watchNotifier = nullptr;
    // Descriptors are closed only after their notifiers are gone; each one is reset to -1, so
    // close can run twice.
    for (int* fd : {&m_watch, &m_slave, &m_master}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    m_peerOpens = 0;
}

bool EmulatorTerminal::createLink(const QString& path, QString* error)
{
    const auto fail = [&](const QString& reason) {
        if (error != nullptr)
            *error = reason;
        return false;
    };
    if (!isOpen())
        return fail(QStringLiteral("the terminal is not open"));
    const QFileInfo info(path);
    // Only an existing symlink is replaced; a regular file or folder at the path is refused.
    if (info.isSymLink()) {
        if (!QFile::remove(path))
            return fail(QStringLiteral("cannot replace the old link %1").arg(path));
    } else if (info.exists()) {
        return fail(QStringLiteral("%1 exists and is not a link; left alone").arg(path));
    }
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("cannot create folder %1").arg(info.absolutePath()));
    if (!QFile::link(m_slavePath, path))
        return fail(QStringLiteral("cannot create link %1").arg(path));
    m_linkPath = path;
    return true;
}

void EmulatorTerminal::removeLink()
{
    if (m_linkPath.isEmpty())
        return;
    const QFileInfo info(m_linkPath);
    // Removed only while the link still points at this terminal's slave, so a link that now points
    // elsewhere is kept.
    if (info.isSymLink() && info.symLinkTarget() == m_slavePath)
        QFile::remove(m_linkPath);
    m_linkPath.clear();
}

qint64 EmulatorTerminal::write(const QByteArray& bytes)
{
    if (!isOpen())
        return -1;
    if (bytes.isEmpty())
        return 0;
    const ssize_t n = ::write(m_master, bytes.constData(), static_cast<size_t>(bytes.size()));
    if (n >= 0)
        return n;
    // A full buffer or an interrupted call counts as nothing written rather than an error; callers
    // also see short counts when only part fits.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

bool EmulatorTerminal::peerOpen()
{
    if (!isOpen())
        return false;
    consumeWatchEvents();
    // Drains pending events first, so the answer is current even without a notifier wake-up.
    return m_watch < 0 || m_peerOpens > 0;
}

void EmulatorTerminal::consumeWatchEvents()
{
    if (m_watch < 0)
        return;
    const bool wasOpen = m_peerOpens > 0;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_watch, buffer, sizeof buffer);
        if (n <= 0)
            break;
        // Events are variable-length: each is a header followed by len bytes of name, so a header
        // is copied out before it is read. Example: an open, a second open and one close leave a
        // count of 1.
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            inotify_event event{};
            std::memcpy(&event, buffer + at, sizeof event);
            if (event.mask & IN_OPEN)
                ++m_peerOpens;
            if ((event.mask & IN_CLOSE) && m_peerOpens > 0)
                --m_peerOpens;
            // Lost events leave the count unknown: rather send to nobody than fall silent.
            if (event.mask & IN_Q_OVERFLOW)
                m_peerOpens = 1;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
    const bool nowOpen = m_peerOpens > 0;
    // Flushes on the change from opened to closed only, before the signal is emitted.
    if (wasOpen && !nowOpen) {
        // A UART that nobody has open keeps nothing for the next opener.
        ::tcflush(m_slave, TCIFLUSH);
    }
    if (wasOpen != nowOpen)
        emit sigPeerOpenChanged(nowOpen);
}

void EmulatorTerminal::readPending()
{
    if (!isOpen())
        return;
    QByteArray received;
    char buffer[512];
    for (;;) {
        // Drains the non-blocking master until it reports no more data, then emits everything read
        // in one signal.
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            received.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Any other error would repeat on every wake-up; stop listening instead of spinning.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && m_readNotifier != nullptr)
            m_readNotifier->setEnabled(false);
        break;
    }
    if (!received.isEmpty())
        emit sigBytesReceived(received);
}
