/*
 * Mimics the kernel's sysfs GPIO export interface under root/sys/class/gpio. A background thread
 * waits on inotify for the export and unexport files to be closed after a write, then creates or
 * removes the matching pio line folder. The constructor prepares the folder and control files
 * before starting the thread. The destructor wakes the thread through an eventfd and joins it
 * before closing either descriptor.
 */
#include "simulatedgpiotree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcGpioTree, "devices.simulatedgpiotree")

namespace {
// Five ports of 32 lines give line numbers 0 to 159.
constexpr int Ports = 5;
constexpr int LinesPerPort = 32;

bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // True only when the file was opened, truncated and every byte written.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}
} // namespace

SimulatedGpioTree::SimulatedGpioTree(const QString& root)
    : m_folder(QDir::cleanPath(root + QStringLiteral("/sys/class/gpio")))
{
    QDir().mkpath(m_folder);
    // Like the kernel's, both control files start empty and only take writes.
    writeText(m_folder + QStringLiteral("/export"), QByteArray());
    writeText(m_folder + QStringLiteral("/unexport"), QByteArray());

    m_notifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // If either descriptor or the watch fails, no thread starts: the tree exists, but writes to
    // export have no effect.
    if (m_notifyFd < 0 || m_wakeFd < 0 ||
        ::inotify_add_watch(m_notifyFd, QFile::encodeName(m_folder).constData(), IN_CLOSE_WRITE) < 0) {
        qCWarning(lcGpioTree) << "cannot watch" << m_folder;
        if (m_notifyFd >= 0)
            ::close(m_notifyFd);
        m_notifyFd = -1;
        return;
    }
    m_thread = std::thread([this] { watch(); });
}

SimulatedGpioTree::~SimulatedGpioTree()
{
    // A thread exists only when the constructor got that far; the eventfd write makes its poll
    // return.
    if (m_thread.joinable()) {
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
        m_thread.join();
    }
    if (m_notifyFd >= 0)
        ::close(m_notifyFd);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

QString SimulatedGpioTree::lineName(int number)
{
    if (number < 0 || number >= Ports * LinesPerPort)
        return QString();
    return QChar(QLatin1Char('A').unicode() + number / LinesPerPort) + QString::number(number % LinesPerPort);
}

void SimulatedGpioTree::watch()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{m_notifyFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        // An interrupted poll is retried; any other poll error ends the thread.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        // The wake descriptor is checked first, so shutdown wins over pending file events.
        if (fds[1].revents & POLLIN)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const ssize_t n = ::read(m_notifyFd, buffer, sizeof buffer);
        for (ssize_t offset = 0; offset < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // One read can hold several events; each takes its header plus len bytes of name.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->len > 0)
                handleWrite(QFile::decodeName(event->name));
        }
    }
}

void SimulatedGpioTree::handleWrite(const QString& file)
{
    const bool isExport = file == QLatin1String("export");
    if (!isExport && file != QLatin1String("unexport"))
        return;
    QFile control(m_folder + QLatin1Char('/') + file);
    if (!control.open(QIODevice::ReadOnly))
        return;
    // The kernel takes one number per write; whatever else was written is refused as it would be.
    bool ok = false;
    // Reads at most 64 bytes and trims spaces: " 12\n" gives 12, while "12 13" is refused.
    const int number = control.read(64).trimmed().toInt(&ok);
    if (!ok)
        return;
    if (isExport)
        exportLine(number);
    else
        unexportLine(number);
}

void SimulatedGpioTree::exportLine(int number)
{
    const QString name = lineName(number);
    if (name.isEmpty())
        return;
    const QString target = m_folder + QStringLiteral("/pio") + name;
    // Exporting a line that already exists changes nothing.
    if (QFileInfo::exists(target))
        return;
    // Filled in beside the tree and moved in whole, so a reader never sees half a line.
    const QString staging = m_folder + QStringLiteral("/.pio") + name;
    // Clears a staging folder left by an earlier failed attempt.
    QDir(staging).removeRecursively();
    QDir().mkpath(staging);
    const bool ok = writeText(staging + QStringLiteral("/value"), "0\n") &&
                    writeText(staging + QStringLiteral("/direction"), "in\n") &&
                    writeText(staging + QStringLiteral("/edge"), "none\n") &&
                    writeText(staging + QStringLiteral("/active_low"), "0\n");
    // The rename makes the complete folder appear in one step; on any failure the staging copy is
    // removed.
    if (!ok || !QDir().rename(staging, target)) {
        qCWarning(lcGpioTree) << "cannot create" << target;
        QDir(staging).removeRecursively();
    }
}

void SimulatedGpioTree::unexportLine(int number)
{
    const QString name = lineName(number);
    // Numbers outside 0..159 are ignored.
    if (!name.isEmpty())
        QDir(m_folder + QStringLiteral("/pio") + name).removeRecursively();
}
