// The main unit's process: handles the start mode, then builds and runs the unit.
//   speedlog-unit [--root DIR] [--app-dir DIR] [--sim-board] [--net-loopback]
//                 [--net-interface NAME] [-Version] [-qws] [--help] [--version]
// The options and where the unit's files go: usageDescription() below, shown by --help.
#include "i2cbus.h"
#include "ip_handler.h"
#include "logger.h"
#include "mainwindow.h"
#include "pathresolver.h"
#include "programoptions.h"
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
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Runs the unit's process: it parses the command line and fixes the root and application
// directory. It then either merges a pending import and restarts itself detached, or writes the
// pid file, installs signal handling and runs the event loop around a MainWindow. Options that the
// restarted copy needs are collected as they are read and handed to every detached restart.
// signalPipe holds the two ends of the socket pair that carries a signal out of its handler into
// the event loop; -1 marks an end not yet open.
int signalPipe[2] = {-1, -1};

// Runs in signal context, so it only writes one byte to the pair's write end; the result is
// ignored, as nothing more can be done there.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop so that the process leaves its root clean.
void installSignalHandlers(QCoreApplication& app)
{
    // If the pair cannot be made, no handler is installed and both signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    // The notifier fires in the event loop when the byte arrives, and quitting there lets main run
    // its clean-up after exec returns.
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] { app.quit(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

QString usageDescription()
{
    return QStringLiteral(
        "The main unit of the speed log: reads the RV2 sensor on ttyS3, publishes speeds, depth and\n"
        "temperature as NMEA 0183 on ttyS1 and ttyS2 and as IEC 61162-450 multicast, and takes its\n"
        "configuration from the display units.\n"
        "\n"
        "Without --root (or SPEEDLOG_ROOT) the program runs as the board's unit: the devices are the\n"
        "real ones (/dev/ttyS0-3, /sys/class/gpio, /dev/i2c-1, /etc/network/interfaces, /media/usb0),\n"
        "shell actions (reboot, network restart) are run, the process id goes to\n"
        "/var/run/speedlog-unit.pid, and the unit's folders (setup_files, configuration_files,\n"
        "log_files, previously_running and their backups) lie beside the program. The first start of\n"
        "a version backs those folders up and starts the program again, detached, with -qws.\n"
        "\n"
        "With --root DIR every board path lies under DIR, shell actions are only appended to\n"
        "DIR/commands.log, the folders go to DIR/opt (or --app-dir) and the process id to\n"
        "DIR/var/run/speedlog-unit.pid. Qt's serial port lock files (/var/lock/LCK..*) stay where\n"
        "the system keeps them.");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("speedlog-unit"));

    ProgramOptions options(QStringLiteral("speedlog-unit"), usageDescription(),
                           QLatin1String(StartupControl::SOFTWARE_VERSION));
    const QCommandLineOption rootOption(
        QStringLiteral("root"),
        QStringLiteral("Put every board path under DIR (default: SPEEDLOG_ROOT, else \"/\")."),
        QStringLiteral("DIR"));
    const QCommandLineOption appDirOption(
        QStringLiteral("app-dir"),
        QStringLiteral("Keep the setup files, markers and backups in DIR instead of the root's /opt."),
        QStringLiteral("DIR"));
    const QCommandLineOption simBoardOption(
        QStringLiteral("sim-board"),
        QStringLiteral("Run on the simulated board: I2C, SPI, GPIO and network interfaces from DIR/sim."));
    const QCommandLineOption loopbackOption(
        QStringLiteral("net-loopback"),
        QStringLiteral("Multicast loop-back on, so that a display emulator on this host hears the unit."));
    const QCommandLineOption interfaceOption(
        QStringLiteral("net-interface"),
        QStringLiteral("Join the multicast group on interface NAME instead of the system's choice."),
        QStringLiteral("NAME"));
    const QCommandLineOption stampOption(
        QStringLiteral("Version"),
        QStringLiteral("Write the build time stamp to the application folder's tervane_version and exit."));
    const QCommandLineOption qwsOption(QStringLiteral("qws"),
                                       QStringLiteral("Given by the unit when it starts itself again."));
    options.addOptions({rootOption, appDirOption, simBoardOption, loopbackOption, interfaceOption});
    options.addSingleDashOption(stampOption);
    options.addSingleDashOption(qwsOption);
    // A value here means the parse has already settled the exit status, and main returns it
    // without starting anything.
    if (const std::optional<int> status = options.parse(app.arguments()))
        return *status;
    const QCommandLineParser& parser = options.parser();

    // --root wins over SPEEDLOG_ROOT; an empty result leaves the default root in place.
    QString root = qEnvironmentVariable("SPEEDLOG_ROOT");
    QStringList passOn; // options the restarted copy needs again
    if (parser.isSet(rootOption))
        root = parser.value(rootOption);
    const QString appDir = parser.value(appDirOption);
    if (!appDir.isEmpty())
        passOn << QStringLiteral("--app-dir") << appDir;
    const bool simulatedBoard = parser.isSet(simBoardOption);
    if (simulatedBoard)
        passOn << QStringLiteral("--sim-board");
    if (parser.isSet(loopbackOption)) {
        UDP_61162_450::setMulticastLoopback(true);
        passOn << QStringLiteral("--net-loopback");
    }
    if (parser.isSet(interfaceOption)) {
        UDP_61162_450::setMulticastInterfaceName(parser.value(interfaceOption));
        passOn << QStringLiteral("--net-interface") << parser.value(interfaceOption);
    }
    if (!root.isEmpty()) {
        PathResolver::setRoot(root);
        // The root is passed on as PathResolver reports it after setRoot, not as it was typed.
        passOn << QStringLiteral("--root") << PathResolver::root();
    }
    // On the board the application directory is where the program lies ("/opt"); under a
    // sandbox root it is the root's "/opt", never the build folder.
    if (!appDir.isEmpty())
        PathResolver::setAppDir(appDir);
    else if (PathResolver::isDefaultRoot())
        PathResolver::setAppDir(QCoreApplication::applicationDirPath());

    // The stamp is written only after the root and application directory are set, so it lands in
    // the resolved application folder.
    if (parser.isSet(stampOption))
        return StartupControl::writeVersionStamp() ? 0 : 1;

    QDir().mkpath(PathResolver::appDir());
    const StartupControl::StartMode mode = StartupControl::decideStartMode();
    // A start that needs an import merges it, then hands over to a detached copy with the same
    // options and exits: 0 when that copy started, 1 when it did not.
    if (mode != StartupControl::NORMAL) {
        StartupControl::runImport(mode);
        // This copy runs no event loop: what the merge logged goes to the stick now.
        Logger::instance()->dump();
        const bool restarted =
            StartupControl::restartDetached(QCoreApplication::applicationFilePath(), passOn);
        return restarted ? 0 : 1;
    }

    // Only a normal start writes the pid file and catches SIGINT and SIGTERM.
    StartupControl::writePidFile();
    installSignalHandlers(app);

    std::unique_ptr<SimulatedBoard> board;
    // The simulated board becomes the I2C and SPI instance before MainWindow is built, so every
    // device opened from then on talks to it; board is declared outside the window's block and so
    // outlives the window.
    if (simulatedBoard) {
        board = std::make_unique<SimulatedBoard>(PathResolver::root());
        I2cBus::setInstance(board.get());
        SpiLink::setInstance(board.get());
        IP_handler::setInterfaceSource(std::make_unique<SandboxNetInterfaceSource>());
    }

    int result = 0;
    {
        // The window lives only in this block, so everything it built is gone before the log dump,
        // the pid file removal and the reset of the bus instances below.
        MainWindow window;
        result = app.exec();
    }
    Logger::instance()->dump();
    QFile::remove(StartupControl::pidFilePath());
    // The instances are cleared before board itself is destroyed at the end of main.
    I2cBus::setInstance(nullptr);
    SpiLink::setInstance(nullptr);
    // A restart asked for while running (the USB import's handler sets it and exits the loop)
    // starts the copy only now, after the ports are released; a failed start returns 1 in place of
    // the loop's result.
    if (StartupControl::restartRequested() &&
        !StartupControl::restartDetached(QCoreApplication::applicationFilePath(), passOn))
        return 1;
    return result;
}
