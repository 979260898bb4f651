#include "commandrunner.h"

#include "pathresolver.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>

namespace {
QMutex logLock;

// One command per line: a line end or other control character in an argument must not
// forge a second recorded command.
QString escaped(const QString& word)
{
    QString out;
    for (const QChar c : word) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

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
    QStringList words{escaped(program)};
    for (const QString& a : arguments)
        words += escaped(a);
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
