// Helpers for tests that run the real unit process on a temporary root.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

namespace unitroot {

// Every file below `dir`, relative to it, sorted.
inline QStringList filesUnder(const QString& dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    files.sort();
    return files;
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A root on which the unit starts straight into normal mode (this version ran before), on a
// board with one network interface.
inline bool prepareNormalStart(const QString& root, const QString& version = QStringLiteral("1.0.14.5"))
{
    return writeFile(root + QStringLiteral("/opt/previously_running/") + version + QStringLiteral(".ver"),
                     {}) &&
           writeFile(
               root + QStringLiteral("/sim/net.json"),
               R"({"eth0": {"address": "172.16.5.20", "netmask": "255.255.255.0", "mac": "00:1E:C0:12:34:56"}})");
}

} // namespace unitroot
