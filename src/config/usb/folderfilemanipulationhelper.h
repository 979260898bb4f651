// Folder copies between the unit's flash and a USB stick. Every file lands whole or not at
// all: it is written under a temporary name beside its target, synced and renamed, so a
// stick pulled out or a power loss in the middle never leaves a half file under its real name.
#pragma once

#include <QString>

// Stateless; used from the main thread (stick handling) and from the start-up sequence.
class FolderFileManipulationHelper
{
public:
    // Refusals that keep a stick from filling the flash or leading the copy out of the
    // folders: deeper folders and larger files are refused, links and hidden names skipped.
    static constexpr int MaxDepth = 8;
    static constexpr qint64 NoSizeLimit = -1;

    // Copies the folder's regular files and subfolders (created when missing). An existing
    // destination file is replaced when `overwrite` is set and kept otherwise. Links, hidden
    // names (temporaries, a stick's system folders) and special files are skipped. Stops at
    // the first failure and says why in `error`; files copied before it stay.
    static bool copyDirRecursively(const QString& source, const QString& destination, bool overwrite,
                                   QString* error = nullptr, qint64 maxFileBytes = NoSizeLimit);
    // Deletes everything inside the folder and, with `removeItself`, the folder too.
    static bool removeDirRecursively(const QString& dir, bool removeItself);

    // Copies one file by a temporary name in the destination's folder, fsync and rename, then
    // syncs the folder. On failure the temporary file is removed and the destination is as
    // it was. A source larger than `maxBytes` (when not negative) is refused.
    static bool copyFileAtomically(const QString& source, const QString& destination,
                                   QString* error = nullptr, qint64 maxBytes = NoSizeLimit);
    // An empty marker file, synced together with its folder entry.
    static bool createMarker(const QString& path);
    // Removes a file and syncs its folder, so a removed marker stays removed after a power loss.
    static bool removeSynced(const QString& path);
    // Renames a file or folder within one file system and syncs the folder.
    static bool renameSynced(const QString& from, const QString& to);
    static void syncFolder(const QString& folder);
    // True when both folders hold the same files (by relative path, skipping what a copy
    // skips) with the same contents.
    static bool sameContents(const QString& first, const QString& second);
};
