// Replaces a whole file so that a crash or power loss at any moment leaves either the old
// or the new complete contents on the flash, never an empty or torn file.
#pragma once

#include <QByteArray>
#include <QString>

// Stateless; callers serialise writes to one file themselves (the unit writes its setup
// files from the main thread).
class AtomicFile
{
public:
    enum Status
    {
        WRITTEN,
        OPEN_FAILED,  // the temporary file could not be created
        WRITE_ERROR,  // write() failed, error() holds errno
        SHORT_WRITE,  // write() stopped before the end without an error
        SYNC_FAILED,  // fsync or close of the temporary file failed
        RENAME_FAILED // the temporary file could not take the place of the old one
    };

    struct Result
    {
        Status status = WRITTEN;
        int error = 0; // errno of the failing call, 0 when there was none
        bool ok() const { return status == WRITTEN; }
    };

    // Writes the bytes to a temporary file beside the target (mode 0644), syncs it, renames it
    // over the target and syncs the folder so the rename itself survives a power loss. On any
    // failure the temporary file is removed and the target is left as it was. A target that
    // already holds exactly these bytes (a regular file, not a link) is left untouched: every
    // write wears the board's flash, and most saves repeat what is stored.
    static Result replace(const QString& path, const QByteArray& bytes);

    // The temporary file that replace() uses for a target: hidden (a leading ".") so folder
    // listings that skip hidden files (exports, merges) never take it for a setup file.
    static QString temporaryPathFor(const QString& path);
    static bool isTemporaryName(const QString& fileName);

    // A temporary file left by a crash in the middle of replace() is stale: the target still
    // holds the last complete contents. True when one was found and removed.
    static bool removeLeftover(const QString& path);
    // Removes every leftover temporary file in a folder; returns how many were removed.
    static int removeLeftoversIn(const QString& folder);

    static constexpr const char* TemporarySuffix = ".tmp";
};
