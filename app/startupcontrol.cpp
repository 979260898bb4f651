/*
 * Prepares the unit's folders before the unit is built and keeps small records for outside
 * scripts. decideStartMode first deletes temporary files left by interrupted writes and applies
 * pending calibration tables, then checks a marker file named after the software version: when it
 * exists, a file "new_setup_files/exist" selects an import mode, otherwise the marker is created
 * and the setup and configuration folders are backed up, giving VERSION_CHANGE. runImport must
 * follow with that mode to merge the incoming or backed-up files. A process-wide atomic flag
 * carries a restart request to the code that checks restartRequested after the event loop ends.
 */
#include "startupcontrol.h"

#include "atomicfile.h"
#include "compiledateandtime.h"
#include "logger.h"
#include "pathresolver.h"
#include "setupfilesparser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString StartupControl::appPath(const QString& relative)
{
    return PathResolver::appDir() + QLatin1Char('/') + relative;
}

bool StartupControl::writeVersionStamp()
{
    // Plain POSIX calls so the stamp can be fsynced before the descriptor closes; true only when
    // the whole stamp was written and the sync succeeded.
    const QByteArray stamp = CompileDateAndTime::getCompileTimestampAsNumber().toLatin1();
    const QByteArray path = QFile::encodeName(appPath(QStringLiteral("tervane_version")));
    QDir().mkpath(PathResolver::appDir());
    // O_TRUNC, so a shorter stamp leaves no tail of a longer older one.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as failure, since the byte count must equal the full stamp size.
    const bool ok = ::write(fd, stamp.constData(), static_cast<size_t>(stamp.size())) == stamp.size();
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return ok && synced;
}

bool StartupControl::copyRecursively(const QString& from, const QString& to)
{
    const QFileInfo source(from);
    // A link counts as copied, so it never makes the tree's copy fail.
    if (source.isSymLink())
        return true; // never follow links out of the unit's folders
    if (source.isDir()) {
        if (!QDir().mkpath(to))
            return false;
        bool ok = true;
        const QDir dir(from);
        for (const QString& entry :
             dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            // What a write cut short left behind is no setup: the file beside it is.
            if (AtomicFile::isTemporaryName(entry) && !QFileInfo(from + QLatin1Char('/') + entry).isDir())
                continue;
            // The call comes before "&& ok", so one failed entry does not stop the rest from being
            // copied, while the result still reports it.
            ok = copyRecursively(from + QLatin1Char('/') + entry, to + QLatin1Char('/') + entry) && ok;
        }
        return ok;
    }
    // QFile::copy does not overwrite an existing file, so the old one is removed first.
    QFile::remove(to);
    return QFile::copy(from, to);
}

int StartupControl::removeLeftoverTemporaryFiles(const QString& folder)
{
    const QFileInfo info(folder);
    // Links to folders are not followed, so the sweep cannot leave the tree or loop through a
    // link.
    if (!info.isDir() || info.isSymLink())
        return 0;
    // Removals in this folder first, then the counts of every subfolder added.
    int removed = AtomicFile::removeLeftoversIn(folder);
    const QDir dir(folder);
    for (const QString& entry :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        removed += removeLeftoverTemporaryFiles(dir.filePath(entry));
    return removed;
}

StartupControl::StartMode StartupControl::decideStartMode()
{
    StartMode mode = NORMAL;
    // A power cut during a write leaves its temporary file; the file it was to replace still
    // holds the last complete contents. Nothing may take the leftover for a file of its own.
    for (const char* folder : {"setup_files", "configuration_files", "log_files"})
        removeLeftoverTemporaryFiles(appPath(QLatin1String(folder)));
    // The marker carries SOFTWARE_VERSION, e.g. previously_running/1.0.14.5.ver; a build with
    // another version finds no marker and takes the first-run path.
    const QString marker = appPath(QStringLiteral("previously_running/") + QLatin1String(SOFTWARE_VERSION) +
                                   QStringLiteral(".ver"));

    // Calibration tables from a stick replace the live ones whole; the old ones stay until the
    // new ones are in place, and the import is not repeated by the next start.
    SetupFilesParser::applyNewConfigs(appPath(QStringLiteral("configuration_files")),
                                      appPath(QStringLiteral("new_configuration_files")),
                                      appPath(QStringLiteral("backup_configuration_files_usb")));

    // NORMAL unless a stick import is pending; the overwrite_serial file decides whether the
    // import also takes the serial.
    if (QFile::exists(marker)) {
        if (QFile::exists(appPath(QStringLiteral("new_setup_files/exist")))) {
            mode = QFile::exists(appPath(QStringLiteral("new_setup_files/overwrite_serial")))
                       ? IMPORT_SETUP_WITH_SERIAL
                       : IMPORT_SETUP;
        }
        return mode;
    }

    // First run of this software version.
    const QString previous = appPath(QStringLiteral("previously_running"));
    // Markers of every earlier version are deleted, so going back to an older version later counts
    // as a version change again.
    QDir(previous).removeRecursively();
    QDir().mkpath(previous);
    QFile created(marker);
    // Left empty: only its existence is checked on later starts.
    created.open(QIODevice::WriteOnly);
    created.close();
    // Backups taken from the live folders; runImport's VERSION_CHANGE case merges them back into
    // those folders.
    if (QFileInfo(appPath(QStringLiteral("setup_files"))).isDir())
        copyRecursively(appPath(QStringLiteral("setup_files")),
                        appPath(QStringLiteral("backup_setup_files")));
    if (QFileInfo(appPath(QStringLiteral("configuration_files"))).isDir())
        copyRecursively(appPath(QStringLiteral("configuration_files")),
                        appPath(QStringLiteral("backup_configuration_files")));
    return VERSION_CHANGE;
}

void StartupControl::tryParseSetups(const QString& current, const QString& incoming, bool takeSerial)
{
    SetupFilesParser::tryParseSetups(current, incoming, takeSerial);
}

void StartupControl::tryParseConfigs(const QString& current, const QString& incoming)
{
    SetupFilesParser::tryParseConfigs(current, incoming);
}

void StartupControl::runImport(StartMode mode)
{
    switch (mode) {
    case IMPORT_SETUP:
    case IMPORT_SETUP_WITH_SERIAL:
        tryParseSetups(appPath(QStringLiteral("setup_files")), appPath(QStringLiteral("new_setup_files")),
                       mode == IMPORT_SETUP_WITH_SERIAL);
        // The incoming folder is deleted after the merge, so the next start finds no "exist" file
        // and starts NORMAL.
        QDir(appPath(QStringLiteral("new_setup_files"))).removeRecursively();
        break;
    case VERSION_CHANGE:
        // takeSerial is true here because the backup was copied from this unit's own setup_files
        // by decideStartMode.
        tryParseSetups(appPath(QStringLiteral("setup_files")), appPath(QStringLiteral("backup_setup_files")),
                       true);
        tryParseConfigs(appPath(QStringLiteral("configuration_files")),
                        appPath(QStringLiteral("backup_configuration_files")));
        break;
    case NORMAL:
        break;
    }
}

namespace {
// Atomic, so a request made on another thread is seen by the check after the event loop.
std::atomic<bool> restartAfterExit{false};
}

void StartupControl::requestRestart()
{
    restartAfterExit.store(true);
}

bool StartupControl::restartRequested()
{
    return restartAfterExit.load();
}

bool StartupControl::restartDetached(const QString& program, const QStringList& options)
{
    // "-qws" always comes first, ahead of the caller's options.
    QStringList arguments{QStringLiteral("-qws")};
    arguments += options;
    return QProcess::startDetached(program, arguments);
}

QString StartupControl::pidFilePath()
{
    // The fixed path goes through PathResolver::resolve, which may place it under another root.
    return PathResolver::resolve(QStringLiteral("/var/run/speedlog-unit.pid"));
}

bool StartupControl::writePidFile()
{
    const QString path = pidFilePath();
    // The parent folder is created first; the file holds the decimal pid followed by a newline.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Whole or not at all: a script that finds the file must never read it empty or cut.
    return AtomicFile::replace(path, QByteArray::number(QCoreApplication::applicationPid()) + '\n').ok();
}
