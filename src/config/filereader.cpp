/*
 * Reads, appends to and atomically replaces small text files with POSIX calls, refusing first any
 * empty path or one outside the board root. Reads are bounded and skip NUL bytes. Appends loop
 * over partial writes and fsync before reporting success, and write failures are logged with their
 * errno where one exists.
 */
#include "filereader.h"

#include "atomicfile.h"
#include "logger.h"
#include "pathresolver.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcFileReader, "config.filereader")

namespace {
bool allowed(const QString& path)
{
    // An empty path is refused up front. The logged path is cut to 120 characters so a long name
    // cannot flood the log.
    if (!path.isEmpty() && PathResolver::isInsideRoot(path))
        return true;
    qCWarning(lcFileReader) << "refused path outside the root" << path.left(120);
    return false;
}

void logWriteError(int error)
{
    // Error 0 stands for a write that made no progress without setting errno.
    Logger::instance()->append(error == 0
                                   ? QStringLiteral("Error in writing to file!!!")
                                   : QStringLiteral("Error in writing to file: ") + QString::number(error),
                               LOG_ERROR);
}
} // namespace

QString FileReader::readFile(const QString& path)
{
    if (!allowed(path))
        return QString();
    int fd;
    do {
        // O_NONBLOCK: a FIFO under the name must not hang the main thread in open().
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return QString();
    struct stat info = {};
    // Only a regular file is read; a directory, device or FIFO that opened is refused before any
    // read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return QString();
    }

    QByteArray bytes;
    char chunk[100];
    off_t offset = 0;
    for (;;) {
        // Reads at an explicit offset; an EINTR retries without advancing.
        const ssize_t n = ::pread(fd, chunk, sizeof chunk, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Logger::instance()->append(QStringLiteral("Error in reading: ") + QString::number(errno),
                                       LOG_ERROR);
            ::close(fd);
            return QString();
        }
        if (n == 0)
            break;
        offset += n;
        // NUL bytes are skipped, so text with embedded zeros decodes as the remaining characters.
        for (ssize_t i = 0; i < n; ++i) {
            if (chunk[i] != '\0')
                bytes.append(chunk[i]);
        }
        // Checked on raw bytes after each 100-byte chunk. A file of exactly MaxFileBytes is read,
        // while one byte more fails with EFBIG logged.
        if (offset > MaxFileBytes) {
            Logger::instance()->append(QStringLiteral("Error in reading: ") + QString::number(EFBIG),
                                       LOG_ERROR);
            ::close(fd);
            return QString();
        }
    }
    ::close(fd);
    return QString::fromUtf8(bytes);
}

bool FileReader::writeLineToFile(const QString& path, const QString& text)
{
    if (!allowed(path))
        return false;
    int fd;
    do {
        // O_APPEND puts each write at the current end; the file is created with mode 0644 when
        // absent.
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;

    const QByteArray bytes = text.toUtf8();
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    int error = 0;
    bool ok = true;
    // Loops over partial writes; a write returning 0 ends the loop as a failure with error 0.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : 0;
            ok = false;
            break;
        }
        data += n;
        left -= n;
    }
    // Success only after fsync, so a true result means the data reached storage.
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    ::close(fd);
    if (!ok)
        logWriteError(error);
    return ok;
}

bool FileReader::rewriteWholeFile(const QString& path, const QString& text)
{
    if (!allowed(path))
        return false;
    const AtomicFile::Result result = AtomicFile::replace(path, text.toUtf8());
    if (result.ok())
        return true;
    // A failed open is returned without logging; a short write is logged the same way as a write
    // returning 0.
    if (result.status != AtomicFile::OPEN_FAILED)
        logWriteError(result.status == AtomicFile::SHORT_WRITE ? 0 : result.error);
    return false;
}

bool FileReader::fileExists(const QString& path)
{
    if (!allowed(path))
        return false;
    return QFileInfo::exists(path);
}
