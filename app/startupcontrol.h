// What happens before the unit is built: the "-Version" stamp, the start mode with its
// folder copies and markers, and the detached restart that ends the special modes.
#pragma once

#include <QString>
#include <QStringList>

class StartupControl
{
public:
    enum StartMode
    {
        NORMAL,
        IMPORT_SETUP,
        IMPORT_SETUP_WITH_SERIAL,
        VERSION_CHANGE,
    };

    static constexpr const char* SOFTWARE_VERSION = "1.0.14.5";

    // Writes the build stamp to the application directory + "/tervane_version".
    static bool writeVersionStamp();
    // Decides the mode and does its folder work (backups, pending configuration copies).
    static StartMode decideStartMode();
    // Runs the merge that a special mode asks for (setup and configuration import).
    static void runImport(StartMode mode);
    // The setup merge of a USB import or a version change; nothing to merge yet.
    static void tryParseSetups(const QString& current, const QString& incoming, bool takeSerial);
    static void tryParseConfigs(const QString& current, const QString& incoming);

    // Starts a detached copy of this program with "-qws" and the given options.
    static bool restartDetached(const QString& program, const QStringList& options);
    // Asked for while the unit runs (a setup taken from a stick): the copy is started once
    // this process has left its event loop and let go of its ports.
    static void requestRestart();
    static bool restartRequested();
    // Records this process's id where scripts and tests find it.
    static bool writePidFile();
    static QString pidFilePath();

    // Copies a folder tree; links are never followed and leftover temporary files never copied.
    static bool copyRecursively(const QString& from, const QString& to);
    // Removes the temporary files that interrupted writes left in a folder tree; how many.
    static int removeLeftoverTemporaryFiles(const QString& folder);
    static QString appPath(const QString& relative);
};
