/*
 * Keeps the process-wide root and application directory behind one mutex, and maps board paths
 * onto the root by cleaning them and clamping any ".." at its top.
 */
#include "pathresolver.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace {
struct Roots
{
    QMutex lock;
    QString root = QStringLiteral("/");
    QString appDir = QStringLiteral("/opt");
};

Roots& roots()
{
    static Roots r;
    return r;
}

QString clean(const QString& path)
{
    return QDir::cleanPath(path);
}
} // namespace

void PathResolver::setRoot(const QString& root)
{
    Roots& r = roots();
    QMutexLocker locker(&r.lock);
    // A relative root is made absolute against the working directory and then cleaned, so no
    // trailing "/" remains for resolve and isInsideRoot to handle.
    r.root = root.isEmpty() ? QStringLiteral("/") : clean(QDir(root).absolutePath());
}

QString PathResolver::root()
{
    Roots& r = roots();
    QMutexLocker locker(&r.lock);
    return r.root;
}

bool PathResolver::isDefaultRoot()
{
    return root() == QLatin1String("/");
}

QString PathResolver::resolve(const QString& boardPath)
{
    const QString base = root();
    QString inner = clean(QLatin1Char('/') + boardPath);
    // cleanPath keeps ".." that climbs above "/"; like the kernel, stop at the root instead,
    // so that no board path can name a file outside it.
    while (inner == QLatin1String("/..") || inner.startsWith(QLatin1String("/../")))
        inner = inner.size() == 3 ? QStringLiteral("/") : inner.mid(3);
    // "/../../etc" comes out of cleanPath unchanged, loses "/.." twice in the loop and ends as
    // "/etc"; with the root "/" the path is returned as it is, so no "//" appears.
    if (base == QLatin1String("/"))
        return inner;
    return base + inner;
}

QString PathResolver::appDir()
{
    Roots& r = roots();
    QString dir;
    {
        // The mutex is released before resolve is called, because resolve locks it again through
        // root() and QMutex is not recursive.
        QMutexLocker locker(&r.lock);
        dir = r.appDir;
    }
    return resolve(dir);
}

void PathResolver::setAppDir(const QString& boardPath)
{
    Roots& r = roots();
    QMutexLocker locker(&r.lock);
    r.appDir = boardPath;
}

bool PathResolver::isInsideRoot(const QString& hostPath)
{
    const QString base = root();
    if (base == QLatin1String("/"))
        return true;
    const QString p = clean(QDir(hostPath).absolutePath());
    // Comparing against base plus "/" keeps a sibling such as "/tmp/rootx" from counting as inside
    // "/tmp/root".
    return p == base || p.startsWith(base + QLatin1Char('/'));
}
