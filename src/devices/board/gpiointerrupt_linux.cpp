/*
 * Linux side of the edge waiter: one thread polls every registered value file for urgent data, an
 * inotify descriptor for rewrites done from user space, and an eventfd that stopWaiting uses to
 * break the wait. Kernel edges are reported straight away and re-armed by reading the file again;
 * rewrites are compared with the last level and filtered by the line's edge setting. A value file
 * that could not be opened stays in the lists with descriptor -1, which poll skips.
 */
#include "gpiointerrupt.h"

#include "logger.h"
#include "pathresolver.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {
// A timeout only loops back to check m_stop; the wake-up eventfd is the normal way out.
constexpr int PollTimeoutMs = 5000;
constexpr int ValueReadSize = 100;

QString lineFile(const QString& name, const char* file)
{
    return PathResolver::resolve(QStringLiteral("/sys/class/gpio/pio") + name + QLatin1Char('/') +
                                 QLatin1String(file));
}

bool isHigh(const QByteArray& level)
{
    // Anything not starting with '1', including an empty read, counts as low.
    return level.startsWith('1');
}

// Whether a change of level is an edge the line's "edge" setting reports, as the kernel does.
bool edgeWanted(const QString& name, const QByteArray& before, const QByteArray& after)
{
    if (isHigh(before) == isHigh(after))
        return false;
    QFile file(lineFile(name, "edge"));
    // An unreadable edge file is taken as "both"; any value other than rising, falling or none
    // also reports both directions.
    QByteArray edge = "both";
    if (file.open(QIODevice::ReadOnly))
        edge = file.readLine(16).trimmed();
    if (edge == "rising")
        return isHigh(after);
    if (edge == "falling")
        return !isHigh(after);
    return edge != "none";
}
} // namespace

void GpioInterrupt::openNotifiers()
{
    // sysfs reports an edge as urgent data on the value file. A value file rewritten from user
    // space (an emulated board, a test) never does that, so such rewrites are watched as well;
    // the kernel's own notifications are plain modifications and do not show up here.
    m_notifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

void GpioInterrupt::closeNotifiers()
{
    if (m_notifyFd >= 0)
        ::close(m_notifyFd);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    m_notifyFd = m_wakeFd = -1;
}

int GpioInterrupt::openValue(const QString& name, int* watch)
{
    const QByteArray path = lineFile(name, "value").toLocal8Bit();
    const int valueFd =
        GPIO::isPlainName(name) ? ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (valueFd < 0) {
        Logger::instance()->append(QStringLiteral("Cannot open GPIO value for ") + name, LOG_ERROR);
        *watch = -1;
        return -1;
    }
    *watch = m_notifyFd >= 0 ? ::inotify_add_watch(m_notifyFd, path.constData(), IN_CLOSE_WRITE) : -1;
    return valueFd;
}

void GpioInterrupt::closeValue(int valueFd, int watch)
{
    if (watch >= 0 && m_notifyFd >= 0)
        ::inotify_rm_watch(m_notifyFd, watch);
    if (valueFd >= 0)
        ::close(valueFd);
}

void GpioInterrupt::wake()
{
    if (m_wakeFd >= 0) {
        const quint64 one = 1;
        // The eventfd counter only needs to become non-zero; if the write fails, the thread still
        // ends at the next poll timeout.
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    }
}

QByteArray GpioInterrupt::readValue(int index) const
{
    if (fd[index] < 0)
        return QByteArray();
    char buffer[ValueReadSize];
    // pread from offset 0 needs no seek and leaves the descriptor's position alone.
    const ssize_t n = ::pread(fd[index], buffer, sizeof buffer, 0);
    return n > 0 ? QByteArray(buffer, int(n)).trimmed() : QByteArray();
}

void GpioInterrupt::run()
{
    while (!m_stop.load()) {
        std::vector<pollfd> fds;
        // The set is rebuilt on each pass because registering may change the lists while the
        // thread is stopped; the value files come first, then the notifier and the wake-up, which
        // the index checks below rely on.
        fds.reserve(static_cast<size_t>(fd.size()) + 2);
        for (int valueFd : std::as_const(fd))
            fds.push_back(pollfd{valueFd, POLLPRI, 0});
        fds.push_back(pollfd{m_notifyFd, POLLIN, 0});
        fds.push_back(pollfd{m_wakeFd, POLLIN, 0});

        const int ready = ::poll(fds.data(), static_cast<nfds_t>(fds.size()), PollTimeoutMs);
        if (m_stop.load())
            break;
        if (ready == 0)
            continue;
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            Logger::instance()->append(QStringLiteral("Poll() failed!"), LOG_ERROR);
            // Do not spin on a poll that keeps failing.
            QThread::msleep(100);
            continue;
        }
        for (int i = 0; i < fd.size(); ++i) {
            if (fds[static_cast<size_t>(i)].revents & POLLPRI)
                handleUrgent(i);
        }
        if (fds[fds.size() - 2].revents & POLLIN)
            handleRewrites();
        // Draining the counter clears the eventfd; otherwise poll would return at once on every
        // pass.
        if (fds.back().revents & POLLIN) {
            quint64 count = 0;
            [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &count, sizeof count);
        }
    }
}

void GpioInterrupt::handleUrgent(int index)
{
    emit emitInterrupt(registerdInterrupts[index]);
    // Let the line settle, then read from the start to re-arm the notification.
    QThread::msleep(10);
    char buffer[ValueReadSize];
    ::lseek(fd[index], 0, SEEK_SET);
    const ssize_t n = ::read(fd[index], buffer, sizeof buffer);
    if (n > 0)
        m_levels[index] = QByteArray(buffer, int(n)).trimmed();
}

void GpioInterrupt::handleRewrites()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_notifyFd, buffer, sizeof buffer);
        if (n <= 0)
            return;
        for (ssize_t offset = 0; offset < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // Each record is the fixed header plus len name bytes; len is zero for a watch on a
            // single file.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            for (int i = 0; i < fd.size(); ++i) {
                if (m_watches[i] != event->wd)
                    continue;
                const QByteArray level = readValue(i);
                const bool edge = edgeWanted(registerdInterrupts[i], m_levels[i], level);
                m_levels[i] = level;
                if (edge)
                    emit emitInterrupt(registerdInterrupts[i]);
            }
        }
    }
}
