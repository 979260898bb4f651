// Plain text files of the software-update flow (markers and version files under the
// application directory and the web folder). Paths are host paths as the path resolver
// gives them; a path outside the board root is refused.
#pragma once

#include <QString>

// Stateless; called from the main thread.
class FileReader
{
public:
    // Marker and version files are a few bytes; a larger file is not read.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

    // The whole file as UTF-8 text with NUL bytes left out; empty when it cannot be read.
    static QString readFile(const QString& path);
    // Appends the text (no line end added) and syncs it to the flash; false on any failure.
    static bool writeLineToFile(const QString& path, const QString& text);
    // Replaces the contents with the text, atomically: a crash leaves the old or the new text.
    static bool rewriteWholeFile(const QString& path, const QString& text);
    static bool fileExists(const QString& path);
};
