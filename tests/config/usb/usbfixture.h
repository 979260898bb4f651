// A unit's application folder on a sandbox root, filled with the setup files a first start
// writes, and a stick mounted at the root's "/media/usb0".
#pragma once

#include "logger.h"
#include "pathresolver.h"
#include "sandboxroot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

class UsbFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PathResolver::setAppDir(QStringLiteral("/opt"));
        QDirIterator it(QStringLiteral(GOLDEN_SETUP), QDir::Files);
        while (it.hasNext()) {
            const QString file = it.next();
            ASSERT_TRUE(QDir().mkpath(app(QStringLiteral("setup_files"))));
            ASSERT_TRUE(QFile::copy(file, app(QStringLiteral("setup_files/")) + QFileInfo(file).fileName()));
        }
        root.write(QStringLiteral("/opt/configuration_files/speed_table_1"), "0,0\n5,5.1\n10,10.3\n");
        root.mkdir(QStringLiteral("/media/usb0"));
    }

    QString app(const QString& relative) const
    {
        return root.path(QStringLiteral("/opt")) + QLatin1Char('/') + relative;
    }
    QString stick(const QString& relative) const
    {
        return root.path(QStringLiteral("/media/usb0")) + QLatin1Char('/') + relative;
    }

    // Every file below a host folder with its contents, by relative path.
    static QMap<QString, QByteArray> tree(const QString& folder)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            files.insert(QDir(folder).relativeFilePath(path), f.readAll());
        }
        return files;
    }

    static QString logText() { return Logger::instance()->bufferedText(); }

    SandboxRoot root;
};
