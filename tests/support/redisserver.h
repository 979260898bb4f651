// A real redis-server for one test, on a free local port, without persistence; stopped
// (and startable again on the same port) by the test. Where the program is missing the
// test skips, except in CI (CI=true), where it fails so a missing package is noticed.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

class RedisServer
{
public:
    ~RedisServer() { stop(); }

    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("redis-server")); }
    static bool required() { return qEnvironmentVariable("CI") == QLatin1String("true"); }

    // A free port now; the server is started on it by start().
    static quint16 freePort()
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return 0;
        return probe.serverPort();
    }

    // Starts the server and waits until it takes connections.
    bool start(quint16 port = 0)
    {
        if (port == 0)
            port = m_port ? m_port : freePort();
        m_port = port;
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program(), {QStringLiteral("--port"), QString::number(port), QStringLiteral("--bind"),
                                    QStringLiteral("127.0.0.1"), QStringLiteral("--save"), QString(),
                                    QStringLiteral("--appendonly"), QStringLiteral("no")});
        if (!m_process.waitForStarted(5000))
            return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), port);
            if (probe.waitForConnected(200))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        return false;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    quint16 port() const { return m_port; }
    QByteArray output() { return m_process.readAll(); }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

// Opens every test that needs the server.
#define REQUIRE_REDIS_SERVER()                                                                               \
    do {                                                                                                     \
        if (RedisServer::program().isEmpty()) {                                                              \
            if (RedisServer::required())                                                                     \
                FAIL() << "redis-server is not installed (scripts/deps.sh installs it)";                     \
            GTEST_SKIP() << "redis-server is not installed";                                                 \
        }                                                                                                    \
    } while (false)
