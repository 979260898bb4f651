/*
 * Replays a capture script against a unit run in a sandbox and returns what the unit wrote as a
 * transcript of timestamped lines. runCapture reads the script's '#' header switches and its timed
 * input lines, then has a Bench redirect paths to a temporary root, fix the clock, link four
 * pseudo-terminals as the serial ports and point the multicast transport at loopback before
 * creating the MainHandler. For each input, the fixed clock first moves forward through every due
 * timer. The input is then written to a serial line, sent as a datagram or set on a GPIO line, and
 * the event loop is drained. Serial bytes, the unit's multicasts and optionally service-log lines
 * are gathered into the transcript, and escape/unescape convert bytes to and from the printable
 * form that the script and transcript share.
 */
#include "capturerun.h"

#include "clock.h"
#include "default_channels_config.h"
#include "i2cbus.h"
#include "ip_handler.h"
#include "logger.h"
#include "mainhandler.h"
#include "msgidm.h"
#include "msgssendingstack.h"
#include "mx44_aux_handler.h"
#include "nmeaparser.h"
#include "pathresolver.h"
#include "pseudoterminal.h"
#include "rv2.h"
#include "sandboxnetinterfacesource.h"
#include "sensordatasnapshot.h"
#include "simulatedboard.h"
#include "speedcalibrationdata.h"
#include "spilink.h"
#include "systemconfiguration.h"
#include "systemsetup.h"
#include "systemvariables.h"
#include "udp_61162_450.h"
#include "udpdestinationtag.h"
#include "udpmulticastcreator.h"
#include "udpmulticastsinglemsg.h"
#include "udpsourcetag.h"
#include "unittimer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <array>
#include <memory>

namespace captures {

namespace {

// Absolute fixed-clock time at which every capture starts; script times and transcript times are
// millisecond offsets from it.
constexpr qint64 START_MS = 1'700'000'000'000;
const QHostAddress GROUP(QStringLiteral("239.192.0.4"));
constexpr quint16 GROUP_PORT = 60004;
// The MAC address the captures' displays pair with.
const QString DisplayMac = QStringLiteral("00:1E:C0:00:01:02");
// Transcript names of ttyS0 to ttyS3 in index order; the same index picks the pseudo-terminal in
// inject and drain.
const char* const CHANNELS[4] = {"dbgu", "nmea1", "nmea2", "sensor"};
// Real-time limit, in milliseconds, for the unit to report a GPIO edge.
constexpr int EdgeWaitMs = 2000;

// Creates missing parent directories first; returns true only if the file opened and the whole
// byte array was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Appends the NMEA checksum: the XOR of every character after the first, as two upper-case hex
// digits. Text that already has a '*' or is shorter than two characters comes back unchanged.
// Example: "$AB" gives 0x41 XOR 0x42 = 0x03, so "$AB*03".
QString withChecksum(const QString& sentence)
{
    if (sentence.contains(QLatin1Char('*')) || sentence.size() < 2)
        return sentence;
    quint8 sum = 0;
    for (qsizetype i = 1; i < sentence.size(); ++i)
        sum ^= quint8(sentence.at(i).toLatin1());
    return sentence + QStringLiteral("*%1").arg(sum, 2, 16, QLatin1Char('0')).toUpper();
}

// One script line: at is the offset in milliseconds from START_MS, source the channel word, args
// the fixed words after it (two for display, one for gpio), text the rest.
struct Input
{
    qint64 at = 0;
    QString source;
    QStringList args;
    QString text;
};

// The unit and everything around it for one capture.
class Bench
{
public:
    // Builds the sandbox in dependency order: the clock and path root come first so later path
    // lookups land in the temporary root, the interface file exists before readIterfaces, and the
    // pseudo-terminals, board, reset singletons and output setup are in place before the
    // MainHandler is created. Any failure sets error and returns false, leaving the destructor to
    // undo what was done. ackingDisplay must be set before this call, because the heartbeat is
    // only started here.
    bool start(bool sensorOff, bool withLog, bool everySentence, QString* error)
    {
        logLines = withLog;
        if (!root.isValid()) {
            *error = QStringLiteral("no temporary root");
            return false;
        }
        Clock::setFixedMs(START_MS);
        PathResolver::setRoot(root.path());
        writeFile(
            root.path() + QStringLiteral("/sim/net.json"),
            R"({"eth0": {"address": "172.16.5.20", "netmask": "255.255.255.0", "mac": "00:1E:C0:12:34:56"}})");
        QDir().mkpath(root.path() + QStringLiteral("/etc/network"));
        IP_handler::setInterfaceSource(std::make_unique<SandboxNetInterfaceSource>());
        IP_handler::getInstance()->readIterfaces();
        // The ttyS<n> path under the root is linked to pseudo-terminal n; failure on any of the
        // four aborts the start.
        for (int n = 0; n < 4; ++n) {
            if (!ptys[n].open() ||
                !ptys[n].link(PathResolver::resolve(QStringLiteral("/dev/ttyS%1").arg(n)))) {
                *error = QStringLiteral("no pseudo-terminal for ttyS%1").arg(n);
                return false;
            }
        }
        // One simulated board serves as both the I2C bus and the SPI link.
        board = std::make_unique<SimulatedBoard>(PathResolver::root());
        I2cBus::setInstance(board.get());
        SpiLink::setInstance(board.get());
        SystemConfiguration::reset();
        SystemVariables::resetInstance();
        SystemSetup::resetInstance();
        SpeedCalibrationData::resetInstance();
        RV2::resetInstance();
        UDP_61162_450::resetInstance();
        // Each capture starts with the line counters of a unit that has just started.
        UdpMulticastCreator::resetCounters();
        // The unit's transport loops its multicasts back on lo, so the display socket on the same
        // host receives them.
        UDP_61162_450::setMulticastLoopback(true);
        UDP_61162_450::setMulticastInterfaceName(QStringLiteral("lo"));
        // Enables every type on every channel and sets both NMEA channels to 38400 baud, all
        // before the handler is created.
        if (everySentence) {
            Outpu_Channels_Setup& channels = SystemSetup::getInstance()->getOutputChannelsSetup();
            for (const QString& channel : Default_Channels_config::channelList) {
                for (const QString& type : Default_Channels_config::typeList)
                    channels.setEnabled(channel, type, true);
            }
            channels.setChannelBaudRate(QStringLiteral("Nmea_1"), 38400);
            channels.setChannelBaudRate(QStringLiteral("Nmea_2"), 38400);
        }
        if (sensorOff)
            SystemSetup::getInstance()->getRv2Setup().setOutputParams(QStringLiteral("SAT LOG"));

        // The display socket shares the group port and joins the group on lo; it receives the
        // unit's multicasts and sends the script's and the acking display's datagrams.
        display.setProxy(QNetworkProxy::NoProxy);
        if (!display.bind(QHostAddress::AnyIPv4, GROUP_PORT,
                          QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint) ||
            !display.joinMulticastGroup(GROUP, QNetworkInterface::interfaceFromName(QStringLiteral("lo")))) {
            *error = QStringLiteral("no multicast on loopback (run in a namespace of its own)");
            return false;
        }
        // With loopback on the socket also receives its own datagrams; drain drops those by
        // matching them against sent.
        display.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 1);
        handler = std::make_unique<MainHandler>();
        if (!ackingDisplay.isEmpty()) {
            QObject::connect(&heartbeat, &UnitTimer::timeout, [this] { sendHeartbeat(); });
            heartbeat.start(HeartbeatMs);
        }
        // The tick runs in this thread, so each second's output is settled before the next.
        handler->startPeriodic(false);
        settle();
        return true;
    }

    // The handler goes first, while the singletons it may use still exist; then the globals are
    // reset and the clock unfixed. The I2C and SPI instances are cleared here, before the board
    // member itself is destroyed after this body.
    ~Bench()
    {
        handler.reset();
        UDP_61162_450::resetInstance();
        UDP_61162_450::setMulticastLoopback(false);
        UDP_61162_450::setMulticastInterfaceName(QString());
        SystemVariables::resetInstance();
        SpeedCalibrationData::resetInstance();
        SystemSetup::resetInstance();
        RV2::resetInstance();
        SystemConfiguration::reset();
        I2cBus::setInstance(nullptr);
        SpiLink::setInstance(nullptr);
        Clock::setFixedMs(-1);
    }

    // Milliseconds since START_MS on the fixed clock; this is the time column of every transcript
    // line.
    qint64 now() const { return Clock::nowMs() - START_MS; }

    // Moves the clock to `at`, stopping at every timer that falls due on the way so each
    // output carries the time it was made.
    void runTo(qint64 at)
    {
        // A negative deadline means no driven timer is pending, and the deadline is read again on
        // each pass so rescheduled timers are hit too. Example: at 2500 with timers due at 1000
        // and 2000 advances to 1000, settles, to 2000, settles, then to 2500 and settles. qMax
        // keeps the clock from going back, so an input whose time has already passed is injected
        // at the current time.
        for (;;) {
            const qint64 next = UnitTimer::nextDrivenDeadline();
            const qint64 target = START_MS + at;
            if (next < 0 || next > target) {
                Clock::advanceMs(qMax<qint64>(0, target - Clock::nowMs()));
                settle();
                return;
            }
            Clock::advanceMs(qMax<qint64>(0, next - Clock::nowMs()));
            settle();
        }
    }

    // Delivers one input, then settles so its effects are transcribed at the input's time. Returns
    // false with error for a display line without exactly two args, a refused gpio line or an
    // unknown source.
    bool inject(const Input& input, QString* error)
    {
        if (input.source == QLatin1String("sensor") || input.source == QLatin1String("nmea1") ||
            input.source == QLatin1String("nmea2")) {
            // sensor uses ttyS3; nmea1 and nmea2 use the digit their name ends with. The checksum
            // is added before unescaping, then CRLF ends the line.
            const int n = input.source == QLatin1String("sensor") ? 3 : input.source.back().digitValue();
            ptys[n].write(unescape(withChecksum(input.text)) + "\r\n");
        } else if (input.source == QLatin1String("display")) {
            if (input.args.size() != 2) {
                *error = QStringLiteral("display needs <SFI> <dest|->");
                return false;
            }
            std::unique_ptr<NmeaMessage> sentence(
                NmeaParser::parse(withChecksum(input.text) + QStringLiteral("\r\n")));
            // A dest of "-" means no destination tag. Each source SFI has its own counter,
            // starting at 1 for the first line it sends.
            const QString dest = input.args.at(1) == QLatin1String("-") ? QString() : input.args.at(1);
            const quint16 counter = ++counters[input.args.at(0)];
            UdpMulticastSingleMsg line(sentence.get(), new UdpSourceTag(input.args.at(0)), counter,
                                       dest.isEmpty() ? nullptr : new UdpDestinationTag(dest));
            // The tagged line goes out behind the six-byte "UdPbC" header with its NUL.
            sendDatagram(QByteArray("UdPbC\0", 6) + line.getBuffer().toLatin1());
        } else if (input.source == QLatin1String("datagram")) {
            // Raw bytes in escape notation, sent as written with no header or checksum added.
            sendDatagram(unescape(input.text));
        } else if (input.source == QLatin1String("gpio")) {
            if (!setInputLine(input.args.value(0), input.text, error))
                return false;
        } else {
            *error = QStringLiteral("unknown source ") + input.source;
            return false;
        }
        settle();
        return true;
    }

    // Lines of the form "<ms> <channel> <escaped bytes>", where channel is a serial name, lan, log
    // or derived.
    QStringList transcript;
    // The display that acknowledges the unit's sentences at once and keeps its pairing with a
    // heartbeat every five seconds; empty: none does.
    QString ackingDisplay;
    static constexpr int HeartbeatMs = 5000;

private:
    // The acknowledgement a paired display sends for a sentence that needs one, as soon as it
    // reads it; the transport would otherwise repeat it every second.
    void acknowledge(const QByteArray& datagram)
    {
        // Skips datagrams with no '$', sentences that fail to parse and types the unit does not
        // mark as needing an acknowledgement.
        if (ackingDisplay.isEmpty())
            return;
        const qsizetype start = datagram.indexOf('$');
        if (start < 0)
            return;
        std::unique_ptr<NmeaMessage> sentence(NmeaParser::parse(QString::fromLatin1(datagram.mid(start))));
        if (!sentence || sentence->errorType() != NO_ERROR)
            return;
        const QString type = msgsSendingStack::getFullType(sentence.get());
        if (!handler->udpInterface().getAckedStatus().isAckRequired(type))
            return;
        std::unique_ptr<NmeaMessage> ack(udp_multicast_interface::getAckMsg(type, false));
        // The acking display shares one counter with its heartbeats, since both go out under the
        // same SFI.
        const quint16 counter = ++counters[ackingDisplay];
        UdpMulticastSingleMsg line(ack.get(), new UdpSourceTag(ackingDisplay), counter,
                                   new UdpDestinationTag(handler->udpInterface().getLocalSfi()));
        sendDatagram(QByteArray("UdPbC\0", 6) + line.getBuffer().toLatin1());
    }

    // The edge reaches the unit through its interrupt thread, so the run waits for the aux
    // handler to report it before the clock moves on.
    bool setInputLine(const QString& pin, const QString& level, QString* error)
    {
        // ExistingOnly makes the open fail unless the line's value file already exists under the
        // root.
        QFile value(PathResolver::resolve(QStringLiteral("/sys/class/gpio/pio%1/value").arg(pin)));
        if ((level != QLatin1String("0") && level != QLatin1String("1")) ||
            !value.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Truncate)) {
            *error = QStringLiteral("gpio needs an exported line and 0 or 1: ") + pin;
            return false;
        }
        // The spy exists before the write so an edge reported during the write is not missed; the
        // wait runs only when none has been seen yet, processing events in real time for up to
        // EdgeWaitMs.
        QSignalSpy seen(&handler->auxHandler(), &MX44_AUX_Handler::sigAuxInterrupt);
        value.write(level.toLatin1());
        value.close();
        if (seen.isEmpty() && !seen.wait(EdgeWaitMs)) {
            *error = QStringLiteral("the unit saw no edge on ") + pin;
            return false;
        }
        return true;
    }

    // Fired every HeartbeatMs by the heartbeat timer and addressed to the unit's own SFI; it
    // settles at once so any answer is transcribed at the heartbeat's time.
    void sendHeartbeat()
    {
        std::unique_ptr<NmeaMessage> beat(NmeaParser::parse(
            withChecksum(QStringLiteral("$PTRVIDM,0,40,%1,%2").arg(ackingDisplay, DisplayMac)) +
            QStringLiteral("\r\n")));
        const quint16 counter = ++counters[ackingDisplay];
        UdpMulticastSingleMsg line(beat.get(), new UdpSourceTag(ackingDisplay), counter,
                                   new UdpDestinationTag(handler->udpInterface().getLocalSfi()));
        sendDatagram(QByteArray("UdPbC\0", 6) + line.getBuffer().toLatin1());
        settle();
    }

    UnitTimer heartbeat;

    void sendDatagram(const QByteArray& bytes)
    {
        // Each copy sent is remembered once, so a datagram sent twice is dropped twice when its
        // loopback copies come back.
        sent.append(bytes);
        display.writeDatagram(bytes, GROUP, GROUP_PORT);
    }

    // Lets the event loop run until the unit has written everything the last step caused:
    // serial bytes and datagrams in flight arrive within a few milliseconds of real time.
    // Socket and serial traffic goes first, with real-time timers held back, so the unit reads
    // the display's acknowledgements before the transport's own (real-time) repeat timer can
    // send an answered sentence again.
    void settle()
    {
        // The first pass excludes timers; the second lets them run as well.
        drain(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
        drain(QEventLoop::AllEvents);
    }

    void drain(QEventLoop::ProcessEventsFlags flags)
    {
        int quiet = 0;
        // Stops only after three passes in a row bring neither serial bytes nor datagrams.
        while (quiet < 3) {
            QCoreApplication::processEvents(flags);
            bool got = false;
            for (int n = 0; n < 4; ++n) {
                const QByteArray bytes = ptys[n].read(n == 3 ? 2 : 0);
                if (!bytes.isEmpty()) {
                    pending[n] += bytes;
                    got = true;
                }
            }
            while (display.hasPendingDatagrams()) {
                const QByteArray data = display.receiveDatagram().data();
                got = true;
                // The bench's own datagrams return over loopback and are removed from sent instead
                // of being transcribed; anything else came from the unit and may be acknowledged.
                if (const qsizetype own = sent.indexOf(data); own >= 0) {
                    sent.removeAt(own);
                    continue;
                }
                // lan lines are added as they arrive, so within one drain they come before the log
                // and serial lines written after the loop.
                transcript << QStringLiteral("%1 lan %2").arg(now()).arg(escape(data));
                acknowledge(data);
            }
            quiet = got ? 0 : quiet + 1;
        }
        if (logLines)
            takeLogLines();
        for (int n = 0; n < 4; ++n) {
            qsizetype cut;
            // Complete lines, each with its '\n', become one transcript line apiece, all stamped
            // with the current time.
            while ((cut = pending[n].indexOf('\n')) >= 0) {
                transcript << QStringLiteral("%1 %2 %3")
                                  .arg(now())
                                  .arg(QLatin1String(CHANNELS[n]), escape(pending[n].left(cut + 1)));
                pending[n].remove(0, cut + 1);
            }
            // Bytes that end no line (the mute bytes, a reload frame) show once the line is quiet.
            if (!pending[n].isEmpty()) {
                transcript << QStringLiteral("%1 %2 %3")
                                  .arg(now())
                                  .arg(QLatin1String(CHANNELS[n]), escape(pending[n]));
                pending[n].clear();
            }
        }
    }

    // The service log's new lines since the last look, without their line ends.
    void takeLogLines()
    {
        const QString buffered = Logger::instance()->bufferedText();
        // A full buffer starts again from nothing.
        const QString fresh = buffered.size() >= logSeen ? buffered.mid(logSeen) : buffered;
        logSeen = buffered.size();
        for (QString line : fresh.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // The temporary root differs from run to run.
            line.replace(root.path(), QStringLiteral("ROOT"));
            transcript << QStringLiteral("%1 log %2").arg(now()).arg(escape(line.trimmed().toLatin1()));
        }
    }

    bool logLines = false;
    // Characters of the log buffer already transcribed.
    qsizetype logSeen = 0;
    QTemporaryDir root;
    std::array<PseudoTerminal, 4> ptys;
    // Serial bytes read but not yet transcribed, one buffer per pseudo-terminal.
    std::array<QByteArray, 4> pending;
    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<MainHandler> handler;
    QUdpSocket display;
    // Datagrams this bench sent whose loopback copies have not yet come back.
    QList<QByteArray> sent;
    // Last counter used per source SFI; a missing key reads as 0, so the first line gets 1.
    QHash<QString, quint16> counters;
};

// The time must be a non-negative integer, and every source but end needs its fixed args plus at
// least one text word. Unknown sources pass here with no args and fail later in inject. Example:
// "100 display AB -  $X,1  2" gives at 100, source display, args AB and -, text "$X,1  2".
bool parseInput(const QString& line, Input* input, QString* error)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = false;
    if (words.size() < 2 || (input->at = words.at(0).toLongLong(&ok), !ok) || input->at < 0) {
        *error = QStringLiteral("bad line: ") + line;
        return false;
    }
    input->source = words.at(1);
    const int argCount =
        input->source == QLatin1String("display") ? 2 : (input->source == QLatin1String("gpio") ? 1 : 0);
    if (input->source != QLatin1String("end") && words.size() < 3 + argCount) {
        *error = QStringLiteral("missing text: ") + line;
        return false;
    }
    input->args = words.mid(2, argCount);
    // The text is the rest of the line as written, inner blanks included.
    qsizetype pos = 0;
    // Each word is searched from the end of the one before, so pos ends just past the last fixed
    // word.
    for (int w = 0; w < 2 + argCount && pos >= 0; ++w) {
        pos = line.indexOf(words.at(w), pos) + words.at(w).size();
    }
    input->text = line.mid(pos).trimmed();
    return true;
}

} // namespace

// Backslash, CR, LF and NUL get backslash escapes, other control bytes and those of 0x7f and above
// become \xhh in lower-case hex, the rest stay as they are. unescape reverses this, so
// unescape(escape(b)) gives b back for any bytes.
QString escape(const QByteArray& bytes)
{
    QString out;
    for (const char c : bytes) {
        const auto u = quint8(c);
        if (c == '\\')
            out += QStringLiteral("\\\\");
        else if (c == '\r')
            out += QStringLiteral("\\r");
        else if (c == '\n')
            out += QStringLiteral("\\n");
        else if (c == '\0')
            out += QStringLiteral("\\0");
        else if (u < 0x20 || u >= 0x7f)
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            out += QLatin1Char(c);
    }
    return out;
}

// A backslash before any other character yields that character, so a doubled backslash gives one;
// a final lone backslash is kept, and \x is read as hex only when two more characters follow.
QByteArray unescape(const QString& text)
{
    const QByteArray in = text.toLatin1();
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) != '\\' || i + 1 >= in.size()) {
            out += in.at(i);
            continue;
        }
        const char next = in.at(++i);
        if (next == 'r')
            out += '\r';
        else if (next == 'n')
            out += '\n';
        else if (next == '0')
            out += '\0';
        else if (next == 'x' && i + 2 < in.size()) {
            out += char(in.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else
            out += next;
    }
    return out;
}

// Header lines may appear anywhere, since the bench starts only after the whole script is read,
// and each switch matches by prefix. A bad line, failed start or refused calibration returns with
// error set before ok and the transcript are filled.
CaptureResult runCapture(const QString& logPath)
{
    CaptureResult result;
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        result.error = QStringLiteral("cannot read ") + logPath;
        return result;
    }
    QList<Input> inputs;
    bool sensorOff = false;
    bool withLog = false;
    QString ackingDisplay;
    bool derived = false;
    bool calibrated = false;
    bool everySentence = false;
    for (const QString& raw : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('#'))) {
            if (line.startsWith(QLatin1String("# sensor-off: yes")))
                sensorOff = true;
            if (line.startsWith(QLatin1String("# log: yes")))
                withLog = true;
            if (line.startsWith(QLatin1String("# display-acks: ")))
                ackingDisplay = line.mid(16).trimmed();
            if (line.startsWith(QLatin1String("# derived: yes")))
                derived = true;
            if (line.startsWith(QLatin1String("# calibration: manual identity")))
                calibrated = true;
            if (line.startsWith(QLatin1String("# every-sentence: yes")))
                everySentence = true;
            continue;
        }
        Input input;
        if (!parseInput(line, &input, &result.error))
            return result;
        inputs << input;
    }
    Bench bench;
    bench.ackingDisplay = ackingDisplay;
    if (!bench.start(sensorOff, withLog, everySentence, &result.error))
        return result;
    // Three zones on manual points equal to their defaults: speeds unchanged, but a
    // calibration good enough for the water current.
    if (calibrated) {
        // This must follow start, because start resets the calibration singleton.
        SpeedCalibrationData* calibration = SpeedCalibrationData::getInstance();
        for (int zone = 0; zone < 3; ++zone) {
            const float speed =
                calibration->getCalibrationPoint(zone, SpeedCalibrationData::DEFAULT_POINTS).getRealSpeed();
            if (!calibration->setCalibrationPointFromValues(zone, SpeedCalibrationData::MANUAL_POINTS, speed,
                                                            speed, speed, 0.0f, true, true) ||
                !calibration->setCurrentlyUsedPoint(zone, SpeedCalibrationData::MANUAL_POINTS)) {
                result.error = QStringLiteral("calibration points refused");
                return result;
            }
        }
    }
    // Inputs run in script order; an end line still advances the clock to its time before
    // stopping, so output up to then is captured.
    for (const Input& input : inputs) {
        bench.runTo(input.at);
        if (input.source == QLatin1String("end"))
            break;
        if (!bench.inject(input, &result.error))
            return result;
        // With the derived switch, each sensor sentence containing PTRVDAT is followed by a
        // key-value snapshot of the system variables.
        if (derived && input.source == QLatin1String("sensor") &&
            input.text.contains(QLatin1String("PTRVDAT")))
            bench.transcript
                << QStringLiteral("%1 derived %2")
                       .arg(bench.now())
                       .arg(SensorDataSnapshot::take(*SystemVariables::getInstance()).toKeyValues());
    }
    result.transcript = bench.transcript;
    result.ok = true;
    return result;
}

} // namespace captures
