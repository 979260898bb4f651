// A temporary board root for one test: every board path the code under test touches
// lands inside it, and recorded shell commands go to its commands.log.
#pragma once

#include "pathresolver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class SandboxRoot
{
public:
    SandboxRoot()
    {
        EXPECT_TRUE(m_dir.isValid());
        PathResolver::setRoot(m_dir.path());
    }

    // Host path of a board path.
    QString path(const QString& boardPath) const { return PathResolver::resolve(boardPath); }
    QString root() const { return PathResolver::root(); }

    void mkdir(const QString& boardPath) const { ASSERT_TRUE(QDir().mkpath(path(boardPath))); }

    void write(const QString& boardPath, const QByteArray& bytes) const
    {
        QDir().mkpath(path(boardPath).section(QLatin1Char('/'), 0, -2));
        QFile f(path(boardPath));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QByteArray read(const QString& boardPath) const
    {
        QFile f(path(boardPath));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    bool exists(const QString& boardPath) const { return QFile::exists(path(boardPath)); }

    QByteArray commands() const { return read(QStringLiteral("/commands.log")); }

    // Every file below the root, relative to it and sorted.
    QStringList allFiles() const
    {
        QStringList files;
        QDirIterator it(root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(root()).relativeFilePath(it.next());
        files.sort();
        return files;
    }

private:
    QTemporaryDir m_dir;
};
