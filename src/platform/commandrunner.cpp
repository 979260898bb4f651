#include "commandrunner.h"

#include "pathresolver.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>

namespace {
QMutex logLock;

bool record(const QString& program, const QStringList& arguments)
{
    // A path argument that leaves the root is refused, so that nothing outside is touched.
    for (const QString& a : arguments)
        if (a.startsWith(QLatin1Char('/')) && !PathResolver::isInsideRoot(a))
            return false;
    QMutexLocker locker(&logLock);
    QFile log(CommandRunner::logPath());
    if (!log.open(QIODevice::Append | QIODevice::Text))
        return false;
    QStringList words{program};
    words += arguments;
    log.write(words.join(QLatin1Char(' ')).toUtf8() + '\n');
    return true;
}
} // namespace

QString CommandRunner::logPath()
{
    return PathResolver::resolve(QStringLiteral("/commands.log"));
}

int CommandRunner::run(const QString& program, const QStringList& arguments)
{
    if (!PathResolver::isDefaultRoot())
        return record(program, arguments) ? 0 : -1;
    return QProcess::execute(program, arguments);
}

bool CommandRunner::startDetached(const QString& program, const QStringList& arguments)
{
    if (!PathResolver::isDefaultRoot())
        return record(program, arguments);
    return QProcess::startDetached(program, arguments);
}
