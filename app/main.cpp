// The main unit's process: handles the start mode, then builds and runs the unit.
//   speedlog-unit [-Version] [-qws] [--root DIR] [--app-dir DIR] [--sim-board]
//                 [--net-loopback] [--net-interface NAME]
// --root (or SPEEDLOG_ROOT) puts every board path under DIR; --sim-board runs on the
// simulated board (devices, network interfaces) inside that root. --net-loopback lets a
// display emulator on the same host hear the unit's multicast; --net-interface picks the
// interface of the multicast group instead of the system's default.
#include "i2cbus.h"
#include "ip_handler.h"
#include "logger.h"
#include "mainwindow.h"
#include "pathresolver.h"
#include "sandboxnetinterfacesource.h"
#include "simulatedboard.h"
#include "spilink.h"
#include "startupcontrol.h"
#include "udp_61162_450.h"

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop so that the process leaves its root clean.
void installSignalHandlers(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] { app.quit(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();

    QString root = qEnvironmentVariable("SPEEDLOG_ROOT");
    QString appDir;
    bool simulatedBoard = false;
    QStringList passOn; // options the restarted copy needs again
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--root") && i + 1 < args.size()) {
            root = args[++i];
        } else if (args[i] == QLatin1String("--app-dir") && i + 1 < args.size()) {
            appDir = args[++i];
            passOn << QStringLiteral("--app-dir") << appDir;
        } else if (args[i] == QLatin1String("--sim-board")) {
            simulatedBoard = true;
            passOn << args[i];
        } else if (args[i] == QLatin1String("--net-loopback")) {
            UDP_61162_450::setMulticastLoopback(true);
            passOn << args[i];
        } else if (args[i] == QLatin1String("--net-interface") && i + 1 < args.size()) {
            UDP_61162_450::setMulticastInterfaceName(args[++i]);
            passOn << QStringLiteral("--net-interface") << args[i];
        }
    }
    if (!root.isEmpty()) {
        PathResolver::setRoot(root);
        passOn << QStringLiteral("--root") << PathResolver::root();
    }
    // On the board the application directory is where the program lies ("/opt"); under a
    // sandbox root it is the root's "/opt", never the build folder.
    if (!appDir.isEmpty())
        PathResolver::setAppDir(appDir);
    else if (PathResolver::isDefaultRoot())
        PathResolver::setAppDir(QCoreApplication::applicationDirPath());

    if (args.contains(QStringLiteral("-Version")))
        return StartupControl::writeVersionStamp() ? 0 : 1;

    QDir().mkpath(PathResolver::appDir());
    const StartupControl::StartMode mode = StartupControl::decideStartMode();
    if (mode != StartupControl::NORMAL) {
        StartupControl::runImport(mode);
        // This copy runs no event loop: what the merge logged goes to the stick now.
        Logger::instance()->dump();
        const bool restarted =
            StartupControl::restartDetached(QCoreApplication::applicationFilePath(), passOn);
        return restarted ? 0 : 1;
    }

    StartupControl::writePidFile();
    installSignalHandlers(app);

    std::unique_ptr<SimulatedBoard> board;
    if (simulatedBoard) {
        board = std::make_unique<SimulatedBoard>(PathResolver::root());
        I2cBus::setInstance(board.get());
        SpiLink::setInstance(board.get());
        IP_handler::setInterfaceSource(std::make_unique<SandboxNetInterfaceSource>());
    }

    int result = 0;
    {
        MainWindow window;
        result = app.exec();
    }
    Logger::instance()->dump();
    QFile::remove(StartupControl::pidFilePath());
    I2cBus::setInstance(nullptr);
    SpiLink::setInstance(nullptr);
    if (StartupControl::restartRequested() &&
        !StartupControl::restartDetached(QCoreApplication::applicationFilePath(), passOn))
        return 1;
    return result;
}
