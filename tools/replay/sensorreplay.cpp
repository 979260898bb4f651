/*
 * Runs captured sensor sentences through the unit's own handlers in a sandbox. start points the
 * path resolver at a temporary folder, writes a network description and resets the configuration
 * singletons, then builds IP handler, setup, GPS input, data models, sensor handler and dispatcher
 * in that order. feedLine parses one log line, moves the fixed clock forward to the line's time,
 * runs pending events and routes the sentence: VTG, ROT and HDT go straight to GPS input and
 * models, everything else to the dispatcher. After each DAT parsed without error, a snapshot of
 * the models goes to the sink.
 */
#include "sensorreplay.h"

#include "clock.h"
#include "gps_input.h"
#include "ip_handler.h"
#include "nmeaparser.h"
#include "pathresolver.h"
#include "receivednmeahandler.h"
#include "rv2.h"
#include "rv2_handler.h"
#include "sandboxnetinterfacesource.h"
#include "sentences/msgdat.h"
#include "sentences/msghdt.h"
#include "sentences/msgrot.h"
#include "sentences/msgvtg.h"
#include "systemconfiguration.h"
#include "systemsetup.h"
#include "systemvariables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {
// Driven time starts here; a log line's ms is an offset added to it.
constexpr qint64 START_MS = 1'700'000'000'000;

// Creates the parent folders first; true only if every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
} // namespace

struct SensorReplay::Impl
{
    QTemporaryDir root;
    std::unique_ptr<IP_handler> ip;
    std::unique_ptr<SystemSetup> setup;
    std::unique_ptr<GPS_Input> gps;
    std::unique_ptr<SystemVariables> vars;
    std::unique_ptr<RV2_Handler> handler;
    std::unique_ptr<ReceivedNmeaHandler> dispatch;
};

SensorReplay::SensorReplay() : d(std::make_unique<Impl>()) {}

// Dispatcher first, then handler, models and setup, the reverse of how start builds them, before
// the singletons they used and the fixed clock are reset.
SensorReplay::~SensorReplay()
{
    d->dispatch.reset();
    d->handler.reset();
    d->vars.reset();
    d->setup.reset();
    SystemConfiguration::reset();
    RV2::resetInstance();
    Clock::setFixedMs(-1);
}

bool SensorReplay::start(const Options& options, QString* error)
{
    if (!d->root.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // The clock is fixed before any unit object is built, so every timestamp they take comes from
    // driven time.
    Clock::setFixedMs(START_MS);
    PathResolver::setRoot(d->root.path());
    writeFile(d->root.path() + QStringLiteral("/sim/net.json"),
              R"({"eth0": {"address": "10.0.0.2", "netmask": "255.255.255.0", "mac": "00:1E:C0:00:00:02"}})");
    QDir().mkpath(d->root.path() + QStringLiteral("/etc/network"));
    // Reset before building, so configuration or RV2 state left from earlier use does not carry
    // into this replay.
    SystemConfiguration::reset();
    RV2::resetInstance();
    d->ip = std::make_unique<IP_handler>(std::make_unique<SandboxNetInterfaceSource>());
    d->ip->readIterfaces();
    d->setup = std::make_unique<SystemSetup>(d->ip.get());
    // Also refuses a mode the setter reports as taken but that does not read back unchanged.
    if (!d->setup->getRv2Setup().setOutputParams(options.outputParams) ||
        d->setup->getRv2Setup().getOutputParams() != options.outputParams) {
        *error = QStringLiteral("unknown mode: ") + options.outputParams;
        return false;
    }
    // An angle of 0 is the default and is not set; any other value the calibration refuses ends
    // the start.
    if (options.mountingAngleDeg != 0.0f &&
        !d->setup->getCalibration().setInstalationAngle(options.mountingAngleDeg)) {
        *error = QStringLiteral("mounting angle refused");
        return false;
    }
    d->gps = std::make_unique<GPS_Input>();
    d->vars = std::make_unique<SystemVariables>(d->setup.get());
    d->vars->createDataModels(d->gps.get());
    d->handler = std::make_unique<RV2_Handler>(d->vars.get(), nullptr);
    d->dispatch = std::make_unique<ReceivedNmeaHandler>(d->setup.get());
    d->dispatch->setSensorDataPath(d->vars.get(), d->handler.get());
    return true;
}

bool SensorReplay::feedLine(const QString& raw, QString* error)
{
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        return true;
    // The time is the text before the first space, e.g. "120 sensor $..." gives 120 ms; a line
    // with no space, or one starting with a space, has no time.
    const qsizetype gap = line.indexOf(QLatin1Char(' '));
    bool ok = false;
    const qint64 ms = gap > 0 ? line.left(gap).toLongLong(&ok) : 0;
    if (!ok || ms < 0) {
        *error = QStringLiteral("no time: ") + line;
        return false;
    }
    QString text = line.mid(gap + 1).trimmed();
    const QString source = text.section(QLatin1Char(' '), 0, 0);
    // Display output, datagrams and end markers in a capture are not sensor input and are passed
    // over as accepted.
    if (source == QLatin1String("display") || source == QLatin1String("datagram") ||
        source == QLatin1String("end"))
        return true;
    // Source tags are optional: without one, the rest of the line is taken as the sentence.
    if (source == QLatin1String("sensor") || source == QLatin1String("nmea1") ||
        source == QLatin1String("nmea2"))
        text = text.section(QLatin1Char(' '), 1).trimmed();
    if (!text.startsWith(QLatin1Char('$')) && !text.startsWith(QLatin1Char('!'))) {
        *error = QStringLiteral("no sentence: ") + line;
        return false;
    }
    // A capture's hand-made line may lack its checksum, which the capture harness adds.
    if (!text.contains(QLatin1Char('*'))) {
        // XOR of every character after the leading $ or !, written as two upper-case hex digits,
        // e.g. a sum of 10 becomes "*0A".
        quint8 sum = 0;
        for (qsizetype i = 1; i < text.size(); ++i)
            sum ^= quint8(text.at(i).toLatin1());
        text += QStringLiteral("*%1").arg(sum, 2, 16, QLatin1Char('0')).toUpper();
    }
    const qint64 target = START_MS + ms;
    // The clock only moves forward; a line stamped earlier than the current driven time is handled
    // at the current time.
    if (target > Clock::nowMs())
        Clock::advanceMs(target - Clock::nowMs());
    // Lets events already queued run before the sentence is handled.
    QCoreApplication::processEvents();

    NmeaMessage* message = NmeaParser::parse(text + QStringLiteral("\r\n"));
    if (!message) {
        *error = QStringLiteral("not parsed: ") + line;
        return false;
    }
    const quint64 now = static_cast<quint64>(Clock::nowMs());
    // VTG, ROT and HDT bypass the dispatcher; one with a parse error still counts as accepted and
    // is only deleted.
    switch (message->messageTypeHash()) {
    case MsgVTG::VTGhash:
        if (message->errorType() == NO_ERROR) {
            const auto* vtg = static_cast<const MsgVTG*>(message);
            d->gps->handleVTG(vtg);
            d->vars->resSpeedToGround_GPS_VTG->setValue(vtg->speedKnots, now);
            d->vars->trackDegreesTrue_GPS->setValue(vtg->trackDegresTrue, now);
        }
        delete message;
        return true;
    case MsgROT::ROThash:
        if (message->errorType() == NO_ERROR) {
            const auto* rot = static_cast<const MsgROT*>(message);
            d->gps->handleROT(rot);
            d->vars->rateOfTurn->setValue(rot->rateOfTurn, now);
        }
        delete message;
        return true;
    case MsgHDT::HDThash:
        if (message->errorType() == NO_ERROR)
            d->gps->handleHDT(static_cast<const MsgHDT*>(message));
        delete message;
        return true;
    case MsgDAT::DAThash: {
        // Read before the message is handed to the dispatcher; only a DAT without error is counted
        // and sent to the sink.
        const bool taken = message->errorType() == NO_ERROR;
        d->dispatch->handleReceived(message);
        if (taken) {
            ++m_datCount;
            if (m_sink)
                m_sink({ms, SensorDataSnapshot::take(*d->vars)});
        }
        return true;
    }
    // Every other sentence type goes to the dispatcher and counts as accepted.
    default:
        d->dispatch->handleReceived(message);
        return true;
    }
}
