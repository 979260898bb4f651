// Where a setup, configuration or log file of the unit lives: the application directory
// ("/opt" on the board) + a directory string such as "/setup_files/" + a file name.
// Names come from code and, through saved-copy suffixes, from displays, so every part is
// checked before it becomes a path.
#pragma once

#include <QString>

// Stateless; any thread.
class SetupFilePath
{
public:
    // The part below the application directory (directory, "/", name) is at most this many
    // UTF-8 bytes, so the whole board path ("/opt" + that) fits the 100-byte path buffers of
    // the board's tools with its terminating zero.
    static constexpr qsizetype MaxRelativeBytes = 95;

    // A directory string starts with "/" and names folders below the application directory:
    // "/setup_files/", "/setup_files/saved_configs/", or "/" for the directory itself.
    static bool isValidDirectory(const QString& directory, QString* reason = nullptr);
    // One plain, visible file name: not empty, no "/", no leading "." (which also rules out
    // "." and "..", and keeps the temporary files of the atomic writes apart), no control
    // characters.
    static bool isValidFileName(const QString& fileName, QString* reason = nullptr);

    // Host path of the folder, or an empty string when the directory string is refused.
    static QString folder(const QString& directory, QString* reason = nullptr);
    // Host path of the file, or an empty string when a part is refused or the path is too long.
    static QString file(const QString& directory, const QString& fileName, QString* reason = nullptr);
    // Directory and name joined below the application directory ("/setup_files/rv2_setup").
    static QString relative(const QString& directory, const QString& fileName);
};
