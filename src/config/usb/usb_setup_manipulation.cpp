/*
 * Handles each stick detection from the logger. The unit's setup and calibration folders are first
 * exported to a stick folder named by the serial number. Then a setup offered on the stick is
 * checked against the unit's own, copied into new_setup_files (and the tables into
 * new_configuration_files when present), marked with "exist" files, and the process restarts so
 * the next start can merge it. A unit still at the never-set serial also gets an overwrite_serial
 * marker. Any failure after copying removes the staging folders, so a start sees either a complete
 * marked import or none.
 */
#include "usb_setup_manipulation.h"

#include "folderfilemanipulationhelper.h"
#include "logger.h"
#include "pathresolver.h"
#include "setupfilesparser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {
const QString StickTervane = QStringLiteral("/media/usb0/tervane");
const QString Marker = QStringLiteral("exist");
const QString OverwriteSerial = QStringLiteral("overwrite_serial");

// Paths in the application directory, where the live folders (setup_files, configuration_files)
// and the staging folders sit side by side.
QString app(const QString& relative)
{
    return PathResolver::appDir() + QLatin1Char('/') + relative;
}

void log(const QString& text, LogLevel level = LOG_INFO)
{
    Logger::instance()->append(text, level);
}
} // namespace

USB_setup_manipulation::USB_setup_manipulation(QObject* parent) : QObject(parent) {}

void USB_setup_manipulation::connectToLogger(Logger* logger)
{
    connect(logger, &Logger::sigDevicePresent, this, &USB_setup_manipulation::slotDeviceDetected);
}

quint32 USB_setup_manipulation::serialNumber() const
{
    // Without a source the unit counts as never having had a serial, so exports go to the folder
    // 99999 and imports may take the stick's serial.
    return m_serialNumber ? m_serialNumber() : SerialNumberNeverSet;
}

QString USB_setup_manipulation::exportFolder(quint32 serial)
{
    return StickTervane + QStringLiteral("/downloaded_setups/") + QString::number(serial);
}

QString USB_setup_manipulation::uploadSetupFolder()
{
    return StickTervane + QStringLiteral("/upload_new_setup");
}

QString USB_setup_manipulation::uploadConfigurationFolder()
{
    return StickTervane + QStringLiteral("/upload_new_configuration");
}

bool USB_setup_manipulation::copyToStick()
{
    const QString target = PathResolver::resolve(exportFolder(serialNumber()));
    QString why;
    // The export runs at every insertion, before any import, so the stick holds the unit's state
    // as it was before. The tables are copied only when the unit has a configuration folder and
    // the setup copy succeeded.
    bool ok = FolderFileManipulationHelper::copyDirRecursively(app(QStringLiteral("setup_files")),
                                                               target + QStringLiteral("/setup"), true, &why);
    if (ok && QFileInfo(app(QStringLiteral("configuration_files"))).isDir())
        ok = FolderFileManipulationHelper::copyDirRecursively(app(QStringLiteral("configuration_files")),
                                                              target + QStringLiteral("/configuration"), true,
                                                              &why);
    log(ok ? QStringLiteral("USB: setup copied to the stick")
           : QStringLiteral("USB: copy to the stick failed: ") + why,
        ok ? LOG_INFO : LOG_ERROR);
    return ok;
}

bool USB_setup_manipulation::checkWhetherToCopyFromStick() const
{
    return QFileInfo(PathResolver::resolve(uploadSetupFolder())).isDir();
}

bool USB_setup_manipulation::checkWhetherToCopyConfigFromStick() const
{
    return QFileInfo(PathResolver::resolve(uploadConfigurationFolder())).isDir();
}

bool USB_setup_manipulation::copyFromStick()
{
    const QString source = PathResolver::resolve(uploadSetupFolder());
    const QString target = app(QStringLiteral("new_setup_files"));
    // Judge the stick's files before taking them: a broken file refuses the whole import and
    // the unit keeps running on its own setup.
    QString why;
    // The third argument lets the stick's serial number be taken over only when the unit is still
    // at 99999.
    if (!SetupFilesParser::checkSetups(app(QStringLiteral("setup_files")), source,
                                       serialNumber() == SerialNumberNeverSet, &why)) {
        log(QStringLiteral("USB: setup on the stick refused: ") + why, LOG_ERROR);
        return false;
    }
    // Leftovers of an earlier, interrupted copy must not mix with this one.
    FolderFileManipulationHelper::removeDirRecursively(target, true);
    if (!FolderFileManipulationHelper::copyDirRecursively(source, target, true, &why, MaxImportFileBytes)) {
        FolderFileManipulationHelper::removeDirRecursively(target, true);
        log(QStringLiteral("USB: copy of the setup from the stick failed: ") + why, LOG_ERROR);
        return false;
    }
    // The stick may have changed between the check and the copy; what was copied counts.
    if (!SetupFilesParser::checkSetups(app(QStringLiteral("setup_files")), target,
                                       serialNumber() == SerialNumberNeverSet, &why)) {
        FolderFileManipulationHelper::removeDirRecursively(target, true);
        log(QStringLiteral("USB: setup on the stick refused: ") + why, LOG_ERROR);
        return false;
    }
    return true;
}

bool USB_setup_manipulation::copyConfigFromStick()
{
    const QString target = app(QStringLiteral("new_configuration_files"));
    // Unlike the setup, the tables are not checked for content here; a stale folder from an
    // interrupted run is removed first so old and new tables never mix.
    FolderFileManipulationHelper::removeDirRecursively(target, true);
    QString why;
    if (!FolderFileManipulationHelper::copyDirRecursively(PathResolver::resolve(uploadConfigurationFolder()),
                                                          target, true, &why, MaxImportFileBytes)) {
        FolderFileManipulationHelper::removeDirRecursively(target, true);
        log(QStringLiteral("USB: copy of the configuration from the stick failed: ") + why, LOG_ERROR);
        return false;
    }
    return true;
}

void USB_setup_manipulation::slotDeviceDetected()
{
    // An import is considered only when the stick has an upload_new_setup folder, so a stick
    // carrying tables alone imports nothing.
    copyToStick();
    if (!checkWhetherToCopyFromStick())
        return;
    // A stick left in while the unit restarts after its import would be imported again at
    // every start: an import that changes nothing is not taken and needs no restart.
    int changes = 0;
    QString why;
    if (!SetupFilesParser::checkSetups(app(QStringLiteral("setup_files")),
                                       PathResolver::resolve(uploadSetupFolder()),
                                       serialNumber() == SerialNumberNeverSet, &why, &changes)) {
        log(QStringLiteral("USB: setup on the stick refused: ") + why, LOG_ERROR);
        return;
    }
    // Tables count as new only when the stick's folder differs from the unit's. Once a changed
    // setup is taken, withConfig still copies identical tables again.
    const bool withConfig = checkWhetherToCopyConfigFromStick();
    const bool newTables = withConfig && !FolderFileManipulationHelper::sameContents(
                                             PathResolver::resolve(uploadConfigurationFolder()),
                                             app(QStringLiteral("configuration_files")));
    if (changes == 0 && !newTables) {
        log(QStringLiteral("USB: the setup on the stick is already in use"));
        return;
    }
    if (!copyFromStick())
        return;
    // A failed table copy also drops the setup already copied, so the setup is never imported
    // without the tables offered beside it.
    if (withConfig && !copyConfigFromStick()) {
        FolderFileManipulationHelper::removeDirRecursively(app(QStringLiteral("new_setup_files")), true);
        return;
    }
    // Markers last, once every file is complete: the serial permission before the setup's
    // "exist", so a start never sees an import without it.
    bool ok = true;
    // The serial permission follows the unit's serial at import time, not anything on the stick.
    if (serialNumber() == SerialNumberNeverSet)
        ok = FolderFileManipulationHelper::createMarker(app(QStringLiteral("new_setup_files/")) +
                                                        OverwriteSerial);
    if (ok && withConfig)
        ok = FolderFileManipulationHelper::createMarker(app(QStringLiteral("new_configuration_files/")) +
                                                        Marker);
    if (ok)
        ok = FolderFileManipulationHelper::createMarker(app(QStringLiteral("new_setup_files/")) + Marker);
    // One missing marker leaves nothing half-marked: both staging folders go, including any
    // markers already written.
    if (!ok) {
        FolderFileManipulationHelper::removeDirRecursively(app(QStringLiteral("new_setup_files")), true);
        FolderFileManipulationHelper::removeDirRecursively(app(QStringLiteral("new_configuration_files")),
                                                           true);
        log(QStringLiteral("USB: import markers could not be written"), LOG_ERROR);
        return;
    }
    log(withConfig ? QStringLiteral("USB: setup and configuration taken from the stick, restarting")
                   : QStringLiteral("USB: setup taken from the stick, restarting"));
    // Reached only once every marker exists; the merge itself happens at the next start.
    restartApp();
}

void USB_setup_manipulation::restartApp()
{
    if (m_restart) {
        m_restart();
        return;
    }
    // The default restart passes -qws first and then the process's own arguments, skipping the
    // program path at index 0 and any repeated -qws. The new process is started before this one
    // leaves its event loop.
    QStringList arguments{QStringLiteral("-qws")};
    const QStringList own = QCoreApplication::arguments();
    for (qsizetype i = 1; i < own.size(); ++i)
        if (own.at(i) != QStringLiteral("-qws"))
            arguments << own.at(i);
    QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
    QCoreApplication::exit(0);
}
