/*
 * Builds absolute setup folder and file paths under the application directory from a directory
 * string and a file name. The directory must start with '/', and no folder or file name may start
 * with '.' or contain a control character; a file name may not contain '/'. Empty segments are
 * dropped when the path is rebuilt, and the part below the application directory is limited to
 * MaxRelativeBytes in UTF-8. On any refusal the result is empty, and reason, when given, names the
 * cause.
 */
#include "setupfilepath.h"

#include "pathresolver.h"

#include <QStringList>

namespace {
bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        // Besides C0 controls and DEL, the Other_Control category also catches controls beyond
        // ASCII.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

void setReason(QString* reason, const QString& text)
{
    // reason may be null when the caller only needs the yes/no answer.
    if (reason)
        *reason = text;
}

// The folders of a directory string; "/setup_files//saved_configs/" and
// "/setup_files/saved_configs" name the same two folders.
QStringList folders(const QString& directory)
{
    return directory.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}
} // namespace

bool SetupFilePath::isValidDirectory(const QString& directory, QString* reason)
{
    // Without the leading "/" the board path would be "/opt" + "setup_files/": a sibling of
    // the application directory.
    if (!directory.startsWith(QLatin1Char('/'))) {
        setReason(reason, QStringLiteral("directory does not start with /"));
        return false;
    }
    for (const QString& name : folders(directory)) {
        // One test covers ".", ".." and hidden folders alike.
        if (name.startsWith(QLatin1Char('.'))) {
            setReason(reason, QStringLiteral("directory names a hidden or parent folder"));
            return false;
        }
        if (hasControlCharacter(name)) {
            setReason(reason, QStringLiteral("control character in directory"));
            return false;
        }
    }
    return true;
}

bool SetupFilePath::isValidFileName(const QString& fileName, QString* reason)
{
    if (fileName.isEmpty()) {
        setReason(reason, QStringLiteral("empty file name"));
        return false;
    }
    if (fileName.contains(QLatin1Char('/'))) {
        setReason(reason, QStringLiteral("file name contains /"));
        return false;
    }
    if (fileName.startsWith(QLatin1Char('.'))) {
        setReason(reason, QStringLiteral("file name starts with ."));
        return false;
    }
    if (hasControlCharacter(fileName)) {
        setReason(reason, QStringLiteral("control character in file name"));
        return false;
    }
    return true;
}

QString SetupFilePath::relative(const QString& directory, const QString& fileName)
{
    const QStringList parts = folders(directory);
    // Rebuilds with one slash per folder: "/a//b/" with "x" gives "/a/b/x", and "/" with "x" gives
    // "/x".
    QString path = QStringLiteral("/");
    for (const QString& part : parts)
        path += part + QLatin1Char('/');
    return path + fileName;
}

QString SetupFilePath::folder(const QString& directory, QString* reason)
{
    if (!isValidDirectory(directory, reason))
        return QString();
    const QString below = relative(directory, QString());
    // The limit is in UTF-8 bytes, so a folder name of non-ASCII characters uses it up faster than
    // its character count suggests.
    if (below.toUtf8().size() > MaxRelativeBytes) {
        setReason(reason, QStringLiteral("path too long"));
        return QString();
    }
    QString path = PathResolver::appDir() + below;
    // The trailing slash left by the empty file name is removed, except when the whole path is a
    // lone "/".
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString SetupFilePath::file(const QString& directory, const QString& fileName, QString* reason)
{
    // The directory is tested first, so its reason wins when both parts are refused.
    if (!isValidDirectory(directory, reason) || !isValidFileName(fileName, reason))
        return QString();
    const QString below = relative(directory, fileName);
    if (below.toUtf8().size() > MaxRelativeBytes) {
        setReason(reason, QStringLiteral("path too long"));
        return QString();
    }
    return PathResolver::appDir() + below;
}
