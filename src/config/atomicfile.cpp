/*
 * Implements AtomicFile over raw POSIX calls, carrying the errno of the failing call in each
 * Result. replace first compares the target with the new bytes and returns at once when they
 * match. Otherwise it writes a hidden temporary beside the target, syncs and closes it, renames it
 * over the target and syncs the folder. The leftover helpers find temporaries by the naming of
 * temporaryPathFor and isTemporaryName. Every descriptor opened here is closed on all paths.
 */
#include "atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcAtomicFile, "config.atomicfile")

namespace {
int openTemporary(const QByteArray& path)
{
    int fd;
    // The open is retried when a signal interrupts it. O_TRUNC makes a stale temporary from an
    // earlier crash start over from empty.
    do {
        // O_NOFOLLOW: a link planted under the temporary name must not redirect the write.
        fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The umask of the process must not decide the mode of a setup file.
void setMode(int fd)
{
    // fchmod runs after open because the mode passed to open is reduced by the umask. A failure is
    // only logged and the write still goes ahead.
    if (::fchmod(fd, 0644) != 0)
        qCDebug(lcAtomicFile) << "fchmod failed" << errno;
}

AtomicFile::Result writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // write() may take fewer bytes than asked, so the pointer advances by what was written. Empty
    // bytes skip the loop and count as written.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return {AtomicFile::WRITE_ERROR, errno};
        }
        // Returning here keeps a write that reports 0 bytes from looping forever.
        if (n == 0)
            return {AtomicFile::SHORT_WRITE, 0};
        data += n;
        left -= n;
    }
    return {};
}

// True when the file at `path` is a regular file holding exactly `bytes`.
bool holdsAlready(const QByteArray& path, const QByteArray& bytes)
{
    int fd;
    do {
        // O_NONBLOCK keeps the open from hanging on a FIFO placed under the target name.
        // O_NOFOLLOW makes a link fail to open, so it counts as different and replace puts a real
        // file in its place.
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat info = {};
    // These cheap checks run before any reading. A target with the same bytes but mode 0600 counts
    // as different, so it is rewritten and ends up 0644.
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == bytes.size() &&
                (info.st_mode & 07777) == 0644;
    qsizetype at = 0;
    char chunk[4096];
    while (same && at < bytes.size()) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // A read of 0 before the expected size means the file shrank after fstat, and a read past
        // the size means it grew; either way the contents count as different.
        if (n <= 0 || at + n > bytes.size() ||
            std::memcmp(chunk, bytes.constData() + at, static_cast<size_t>(n)) != 0)
            same = false;
        else
            at += n;
    }
    ::close(fd);
    return same;
}

void syncFolder(const QString& folder)
{
    // The folder is opened only so its entries can be synced; O_DIRECTORY refuses anything else
    // under that name.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcAtomicFile) << "cannot open folder to sync" << folder << errno;
        return;
    }
    // Some file systems refuse fsync on a folder (EINVAL); the rename has happened either
    // way, only how soon it reaches the flash is left to the kernel then.
    if (::fsync(fd) != 0)
        qCWarning(lcAtomicFile) << "folder sync failed" << folder << errno;
    ::close(fd);
}
} // namespace

QString AtomicFile::temporaryPathFor(const QString& path)
{
    const QFileInfo info(path);
    // For "cfg/alarm_limits_setup" this gives "cfg/.alarm_limits_setup.tmp", in the same folder,
    // so the rename never crosses file systems.
    return info.path() + QLatin1String("/.") + info.fileName() + QLatin1String(TemporarySuffix);
}

bool AtomicFile::isTemporaryName(const QString& fileName)
{
    // The size test requires at least one character between the dot and the suffix: ".a.tmp" (6)
    // matches, "..tmp" (5) does not.
    return fileName.size() > 1 + qsizetype(qstrlen(TemporarySuffix)) &&
           fileName.startsWith(QLatin1Char('.')) && fileName.endsWith(QLatin1String(TemporarySuffix));
}

AtomicFile::Result AtomicFile::replace(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = QFile::encodeName(temporaryPathFor(path));
    // The early return leaves alone any stale temporary left beside the target.
    if (holdsAlready(target, bytes))
        return {};

    const int fd = openTemporary(temporary);
    if (fd < 0)
        return {OPEN_FAILED, errno};
    setMode(fd);

    Result result = writeAll(fd, bytes);
    if (result.ok() && ::fsync(fd) != 0)
        result = {SYNC_FAILED, errno};
    // close() can report a delayed write error on some file systems: then the contents are
    // not trusted either.
    if (::close(fd) != 0 && result.ok())
        result = {SYNC_FAILED, errno};
    // The rename happens only once the bytes are written, synced and closed, so the target never
    // sees partial contents.
    if (result.ok() && ::rename(temporary.constData(), target.constData()) != 0)
        result = {RENAME_FAILED, errno};
    if (!result.ok()) {
        ::unlink(temporary.constData());
        return result;
    }
    // A failed folder sync is only logged. The rename has happened, so replace still reports
    // WRITTEN.
    syncFolder(QFileInfo(path).path());
    return result;
}

bool AtomicFile::removeLeftover(const QString& path)
{
    const QString temporary = temporaryPathFor(path);
    const QFileInfo info(temporary);
    // exists() follows links, so isSymLink is checked as well; a dangling link under the temporary
    // name is still removed.
    if (!info.exists() && !info.isSymLink())
        return false;
    // A folder under that name is left alone, since unlink cannot remove it anyway.
    if (info.isDir())
        return false;
    const bool removed = ::unlink(QFile::encodeName(temporary).constData()) == 0;
    if (removed)
        qCDebug(lcAtomicFile) << "removed leftover" << temporary;
    return removed;
}

int AtomicFile::removeLeftoversIn(const QString& folder)
{
    int removed = 0;
    const QDir dir(folder);
    // Hidden is required because every temporary name starts with a dot.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!isTemporaryName(name))
            continue;
        // A failed unlink is neither counted nor logged.
        if (::unlink(QFile::encodeName(dir.filePath(name)).constData()) == 0)
            ++removed;
    }
    if (removed > 0)
        qCInfo(lcAtomicFile) << "removed" << removed << "leftover temporary files in" << folder;
    return removed;
}
