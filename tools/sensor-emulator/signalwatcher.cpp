/*
 * Turns SIGINT and SIGTERM into sigTerminate. The handler writes the signal number as one byte
 * into one end of a static socket pair, and a QSocketNotifier on the other end reads it in the
 * event loop. While that pair is open, a further watcher gets no notifier and stays inactive.
 */
#include "signalwatcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

int SignalWatcher::s_pipe[2] = {-1, -1};

SignalWatcher::SignalWatcher(QObject* parent) : QObject(parent)
{
    // With nonblocking ends, a full socket makes the handler's write fail instead of blocking.
    if (s_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, s_pipe) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = &SignalWatcher::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    m_notifier = new QSocketNotifier(s_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalWatcher::slotReadable);
}

SignalWatcher::~SignalWatcher()
{
    if (m_notifier == nullptr)
        return;
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

// Only async-signal-safe work here: one byte into the socket, read by the event loop.
void SignalWatcher::handle(int signalNumber)
{
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t n = ::write(s_pipe[0], &byte, 1);
}

void SignalWatcher::slotReadable()
{
    char byte = 0;
    // Drains every waiting byte; the nonblocking read fails once the socket is empty.
    while (::read(s_pipe[1], &byte, 1) == 1)
        emit sigTerminate(static_cast<unsigned char>(byte));
}
