/*
 * Reacts to each stick detection signal from the logger. When the stick has an update folder, it
 * looks for exactly one main-unit package and exactly one display package. Each package found is
 * copied atomically to its destination, and updateFor records which ones were taken.
 * sigUpdateAvailable is emitted only when at least one copy succeeded. The LED handler, when set,
 * shows the reading pattern for the whole scan and the done pattern at its end.
 */
#include "update_from_usb.h"

#include "folderfilemanipulationhelper.h"
#include "logger.h"
#include "pathresolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

Update_From_USB::Update_From_USB(QObject* parent) : QObject(parent) {}

void Update_From_USB::connectToLogger(Logger* logger)
{
    connect(logger, &Logger::sigDevicePresent, this, &Update_From_USB::slotDeviceDetected);
}

void Update_From_USB::setLeds(int pattern)
{
    if (m_leds)
        m_leds(pattern);
}

bool Update_From_USB::takePackage(const QString& folder, const QString& filter, const QString& destination)
{
    const QDir dir(folder);
    QStringList found;
    // Symbolic links are left out, so only plain entries of the folder itself can be copied; name
    // order keeps the logged list stable.
    for (const QFileInfo& entry : dir.entryInfoList({filter}, QDir::Files | QDir::System, QDir::Name))
        if (!entry.isSymLink())
            found << entry.fileName();
    if (found.isEmpty())
        return false;
    // Two matches, such as two files matching PK_R005* for the displays, leave the choice open, so
    // neither is copied and the destination keeps its old package.
    if (found.size() > 1) {
        Logger::instance()->append(QStringLiteral("USB update: more than one package ") +
                                       found.join(QLatin1Char(' ')) + QStringLiteral(", none taken"),
                                   LOG_ERROR);
        return false;
    }
    const QString target = PathResolver::resolve(destination);
    QDir().mkpath(QFileInfo(target).path());
    // The old package goes first, as a package from an earlier stick must never be taken
    // for this one; the new one appears under its name only once it is complete.
    QFile::remove(target);
    QString why;
    if (!FolderFileManipulationHelper::copyFileAtomically(dir.filePath(found.first()), target, &why)) {
        Logger::instance()->append(QStringLiteral("USB update: copy of ") + found.first() +
                                       QStringLiteral(" failed: ") + why,
                                   LOG_ERROR);
        return false;
    }
    Logger::instance()->append(QStringLiteral("USB update: ") + found.first() + QStringLiteral(" copied"),
                               LOG_INFO);
    return true;
}

void Update_From_USB::slotDeviceDetected()
{
    const QString folder = PathResolver::resolve(QLatin1String(UpdateFolder));
    if (!QFileInfo(folder).isDir())
        return;
    setLeds(LedPatternReading);
    // Reset before each scan. Main alone gives 1, display alone gives 2, and both give 3, because
    // the display step turns an earlier 1 into 3.
    updateFor = 0;
    if (takePackage(folder, mainNameFilter, mainUpdateDestinationPath))
        updateFor = 1;
    if (takePackage(folder, uiNameFilter, uiUpdateDestinationPath))
        updateFor = updateFor == 1 ? 3 : 2;
    // Displays are only told about a package that is really there.
    if (updateFor != 0)
        emit sigUpdateAvailable();
    else
        Logger::instance()->append(QStringLiteral("USB update: no package on the stick"), LOG_WARNING);
    setLeds(LedPatternDone);
}
