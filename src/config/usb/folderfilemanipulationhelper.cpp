/*
 * Copies, removes and renames files and folders so that each change survives a power loss. A
 * single file is read in chunks into a temporary sibling that is opened without following links,
 * then fsynced, renamed over the target, and its folder is fsynced. copyDirRecursively walks a
 * tree through copyDir, which bounds the depth, skips links and dot-names, and hands each regular
 * file to copyFileAtomically. removeSynced and renameSynced pair one unlink or rename with
 * syncFolder. sameContents compares two trees by relative path and bytes, skipping what a copy
 * skips. No state is kept between calls.
 */
#include "folderfilemanipulationhelper.h"

#include "atomicfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMap>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcFolderCopy, "config.usb.foldercopy")

namespace {
// Read size per loop in copyFileAtomically: a 150 KiB file takes reads of 64, 64 and 22 KiB, then
// an empty fourth read ends the loop.
constexpr qint64 ChunkBytes = 64 * 1024;

// Lets every caller pass a null error pointer, in which case the text is dropped.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString errnoText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Loops because ::write may store fewer bytes than asked. A 64 KiB write that stores 40 KiB
// continues with the remaining 24 KiB from the advanced pointer. An interrupted call is retried;
// any other failure, or a zero-byte write, returns false and leaves errno for the caller's
// message.
bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Depth starts at 0 for the top folder, so with MaxDepth 8 a subfolder at depth 9 is refused. The
// destination is created before the source is checked, so a missing source can leave an empty
// destination. Entries are visited in name order, and the first failure returns at once, leaving
// the files copied so far in place.
bool copyDir(const QString& source, const QString& destination, bool overwrite, QString* error,
             qint64 maxFileBytes, int depth)
{
    if (depth > FolderFileManipulationHelper::MaxDepth) {
        setError(error, QStringLiteral("folders nested too deep: ") + source);
        return false;
    }
    if (!QDir().mkpath(destination)) {
        setError(error, QStringLiteral("cannot create ") + destination);
        return false;
    }
    const QDir dir(source);
    if (!dir.exists()) {
        setError(error, QStringLiteral("cannot read ") + source);
        return false;
    }
    // System also lists broken links and special files. Links are dropped by the check below, and
    // special files fall through both branches because they are neither a folder nor a regular
    // file.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // A link could lead the copy out of the folders; a hidden name is a temporary file or
        // a stick's own bookkeeping, never a setup file.
        if (entry.isSymLink() || entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        const QString target = destination + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!copyDir(entry.filePath(), target, overwrite, error, maxFileBytes, depth + 1))
                return false;
        } else if (entry.isFile()) {
            // Without overwrite, an existing target is kept untouched and counts as success, not
            // as an error.
            if (!overwrite && QFileInfo::exists(target))
                continue;
            // Each file gets its own temporary, sync and rename, so a failure here leaves that
            // target as it was.
            if (!FolderFileManipulationHelper::copyFileAtomically(entry.filePath(), target, error,
                                                                  maxFileBytes))
                return false;
        }
    }
    return true;
}
} // namespace

bool FolderFileManipulationHelper::copyDirRecursively(const QString& source, const QString& destination,
                                                      bool overwrite, QString* error, qint64 maxFileBytes)
{
    return copyDir(source, destination, overwrite, error, maxFileBytes, 0);
}

bool FolderFileManipulationHelper::removeDirRecursively(const QString& dir, bool removeItself)
{
    QDir folder(dir);
    if (!folder.exists())
        return true;
    if (removeItself)
        return folder.removeRecursively();
    // Otherwise each entry is removed on its own and the loop continues past failures, so ok ends
    // false if any removal failed. Hidden is listed here, unlike in the copy, so dot-files are
    // emptied out too. A link to a folder is removed as a link and never followed.
    bool ok = true;
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        // The removal is written left of && ok, so it still runs after an earlier failure.
        if (entry.isDir() && !entry.isSymLink())
            ok = QDir(entry.filePath()).removeRecursively() && ok;
        else
            ok = QFile::remove(entry.filePath()) && ok;
    }
    return ok;
}

bool FolderFileManipulationHelper::copyFileAtomically(const QString& source, const QString& destination,
                                                      QString* error, qint64 maxBytes)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot read ") + source + QStringLiteral(": ") + in.errorString());
        return false;
    }
    // This first check uses the reported size. The loop below counts bytes again, because the file
    // can grow while it is being read.
    if (maxBytes >= 0 && in.size() > maxBytes) {
        setError(error, QStringLiteral("file too large: ") + source);
        return false;
    }
    // rename() only works within one file system, so the temporary must lie on the same one as the
    // destination.
    const QString temporary = AtomicFile::temporaryPathFor(destination);
    const QByteArray tmpName = QFile::encodeName(temporary);
    int fd;
    // O_NOFOLLOW makes the open fail if the temporary name is a link, O_TRUNC discards what an
    // earlier interrupted copy left, and a signal interruption retries the open.
    do {
        fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        setError(error,
                 QStringLiteral("cannot write ") + temporary + QStringLiteral(": ") + errnoText(errno));
        return false;
    }
    ::fchmod(fd, 0644);

    bool ok = true;
    QString why;
    qint64 copied = 0;
    QByteArray chunk;
    // The loop ends on an empty read or on the first failure. `why` keeps that first reason, and
    // the later steps only run while ok is still true.
    while (ok) {
        chunk = in.read(ChunkBytes);
        if (chunk.isEmpty()) {
            // End of file, or the stick went away under the read.
            if (in.error() != QFileDevice::NoError || !in.atEnd()) {
                ok = false;
                why = QStringLiteral("read failed: ") + source + QStringLiteral(": ") + in.errorString();
            }
            break;
        }
        copied += chunk.size();
        // Counts the bytes actually read, so a file that grows past the limit after the check
        // above is still cut off. With maxBytes 100 and two 64-byte reads, the second read brings
        // copied to 128 and stops the copy.
        if (maxBytes >= 0 && copied > maxBytes) {
            ok = false;
            why = QStringLiteral("file too large: ") + source;
        } else if (!writeAll(fd, chunk.constData(), chunk.size())) {
            ok = false;
            why = QStringLiteral("write failed: ") + temporary + QStringLiteral(": ") + errnoText(errno);
        }
    }
    // The fsync comes before the rename; otherwise a power loss after the rename could leave the
    // real name pointing at data that was never written.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        why = QStringLiteral("sync failed: ") + temporary + QStringLiteral(": ") + errnoText(errno);
    }
    // close always runs, so the descriptor is released on every path. Its failure is only reported
    // when nothing failed earlier, which keeps the first reason.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = QStringLiteral("close failed: ") + temporary + QStringLiteral(": ") + errnoText(errno);
    }
    // rename replaces the destination in one step, so a reader sees either the old file or the new
    // one.
    if (ok && ::rename(tmpName.constData(), QFile::encodeName(destination).constData()) != 0) {
        ok = false;
        why = QStringLiteral("cannot replace ") + destination + QStringLiteral(": ") + errnoText(errno);
    }
    // On any failure the temporary is unlinked, and the destination keeps its previous content.
    if (!ok) {
        ::unlink(tmpName.constData());
        setError(error, why);
        qCWarning(lcFolderCopy).noquote() << why;
        return false;
    }
    // Syncing the folder makes the rename itself durable.
    syncFolder(QFileInfo(destination).path());
    return true;
}

bool FolderFileManipulationHelper::createMarker(const QString& path)
{
    return AtomicFile::replace(path, QByteArray()).ok();
}

bool FolderFileManipulationHelper::removeSynced(const QString& path)
{
    // exists() follows links, so a dangling link reports false; the isSymLink check still lets
    // such a link be removed. A path with nothing there counts as success.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return false;
    syncFolder(QFileInfo(path).path());
    return true;
}

bool FolderFileManipulationHelper::renameSynced(const QString& from, const QString& to)
{
    // rename replaces an existing `to`. Only the folder of `to` is synced, which covers both names
    // when they share that folder.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    syncFolder(QFileInfo(to).path());
    return true;
}

void FolderFileManipulationHelper::syncFolder(const QString& folder)
{
    // O_DIRECTORY makes the open fail on anything but a folder. A failed open is ignored, and so
    // is the fsync result below.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // A stick's FAT driver may refuse fsync on a folder; the data itself was synced already.
    ::fsync(fd);
    ::close(fd);
}

namespace {
// Maps each regular file's path, relative to `folder`, to its whole content. Links are dropped, as
// is any relative path that starts with or passes through a dot-name. A file that cannot be opened
// maps to empty bytes, so it compares equal to an empty file.
QMap<QString, QByteArray> contents(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QDir base(folder);
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString relative = base.relativeFilePath(info.filePath());
        if (info.isSymLink() || relative.startsWith(QLatin1Char('.')) ||
            relative.contains(QStringLiteral("/.")))
            continue;
        QFile file(info.filePath());
        files.insert(relative, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return files;
}
} // namespace

bool FolderFileManipulationHelper::sameContents(const QString& first, const QString& second)
{
    // Reads every file of both trees into memory. QMap equality compares the sorted path sets and
    // then each file's content.
    return contents(first) == contents(second);
}
