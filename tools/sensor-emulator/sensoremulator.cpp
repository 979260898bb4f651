/*
 * Plays the sensor on an EmulatorTerminal. A tick timer turns the current values into data
 * sentences, and received bytes pass through an InputFramer to handlers that queue answers.
 * Everything outbound goes through one queue, which the drain timer and each queue call (unless
 * held) empty through a LinePacer, so that the line keeps the baud rate's pace. The queue loses
 * bytes when nobody holds the slave open or when its backlog grows too large. Fault settings and a
 * timed restart window decide which sentences are sent, spoiled or left unanswered, and counters
 * record the traffic for statusText.
 */
#include "sensoremulator.h"

#include "clock.h"
#include "crc8.h"
#include "msgdat.h"
#include "msgerr.h"
#include "nmeaparser.h"
#include "emulatorterminal.h"

#include <QStringList>
#include <QTimer>

#include <memory>
#include <utility>

namespace {
// The alternative sentence keeps this many fields after the address.
constexpr int DAT5_FIELDS = 9;

// The data fields of a line: between the address and "*" (or the line end).
QStringList dataFields(const QString& line)
{
    // Strips the leading "$" and cuts at the first "*", CR or LF, then drops the address field;
    // "$PTRVSNF,2" with its checksum and line end gives the single field "2".
    QString body = line;
    if (body.startsWith(QLatin1Char('$')))
        body.remove(0, 1);
    for (const QChar end : {QLatin1Char('*'), QLatin1Char('\r'), QLatin1Char('\n')}) {
        const qsizetype at = body.indexOf(end);
        if (at >= 0)
            body.truncate(at);
    }
    QStringList fields = body.split(QLatin1Char(','));
    fields.removeFirst();
    return fields;
}

// An index past the end and a field that is not a whole number both give the fallback, so an empty
// field counts as missing.
int intField(const QStringList& fields, int index, int fallback)
{
    bool ok = false;
    const int value = index < fields.size() ? fields[index].toInt(&ok) : 0;
    return ok ? value : fallback;
}

// Adding the checksum to a body written without "$" is left to NmeaMessage::addCrcToMsgBuffer; the
// result goes out as Latin-1 bytes.
QByteArray frame(const QString& body)
{
    return NmeaMessage::addCrcToMsgBuffer(body).toLatin1();
}

QString number(float value, int decimals)
{
    return NmeaParser::NumberToString(value, 'f', decimals);
}

QByteArray datSentence(const SensorEmulator::Values& v, bool identical, bool dat5)
{
    // The identical fault makes the ground speeds copy the water speeds, so both tracks read the
    // same.
    const float fwdGround = identical ? v.fwdSpeedWater : v.fwdSpeedGround;
    const float aftGround = identical ? v.aftSpeedWater : v.aftSpeedGround;
    // The alternative sentence carries 5 in the system field in place of the configured ID.
    MsgDAT dat(dat5 ? 5 : v.systemID, v.fwdSpeedWater, v.fwdSigQualityWater, v.aftSpeedWater,
               v.aftSigQualityWater, v.fTemperature, v.tiltX, v.tiltY, v.tiltZ, fwdGround,
               v.fwdSigQualityGround, aftGround, v.aftSigQualityGround, v.depthFwd, v.depthAft);
    const QString full = dat.getMsgBuffer();
    if (!dat5)
        return full.toLatin1();
    // The class writes every form but the water-only one in full; the alternative set
    // carries only the water and tilt fields, so the rest is cut off and the line framed anew.
    const QString body = full.mid(1, full.indexOf(QLatin1Char('*')) - 1);
    return frame(body.split(QLatin1Char(',')).mid(0, DAT5_FIELDS + 1).join(QLatin1Char(',')));
}

// A checksum that is wrong but still looks like one.
QByteArray withWrongChecksum(const QByteArray& sentence)
{
    // A sentence without "*" followed by two characters comes back unchanged.
    const qsizetype star = sentence.lastIndexOf('*');
    if (star < 0 || star + 3 > sentence.size())
        return sentence;
    const QByteArray right = sentence.mid(star + 1, 2);
    // The mask has bits set in both nibbles, so XOR changes both hex digits and the result can
    // never equal the right checksum.
    const unsigned char wrong = static_cast<unsigned char>(right.toUInt(nullptr, 16) ^ 0x5A);
    QByteArray out = sentence;
    out.replace(star + 1, 2, CRC8::hexByte(wrong).toLatin1());
    return out;
}
} // namespace

SensorEmulator::SensorEmulator(EmulatorTerminal* line, QObject* parent)
    : QObject(parent), m_line(line), m_tickTimer(new QTimer(this)), m_drainTimer(new QTimer(this))
{
    // Precise timers keep the tick and drain periods to the millisecond instead of letting Qt
    // coarsen them.
    m_tickTimer->setTimerType(Qt::PreciseTimer);
    m_tickTimer->setInterval(TICK_MS);
    m_drainTimer->setTimerType(Qt::PreciseTimer);
    m_drainTimer->setInterval(DRAIN_MS);
    connect(m_tickTimer, &QTimer::timeout, this, &SensorEmulator::slotTick);
    connect(m_drainTimer, &QTimer::timeout, this, &SensorEmulator::slotDrain);
    connect(m_line, &EmulatorTerminal::sigBytesReceived, this, &SensorEmulator::slotBytesReceived);
}

void SensorEmulator::start()
{
    m_tickTimer->start();
    m_drainTimer->start();
}

bool SensorEmulator::setValues(const Values& values, QString* reason)
{
    // The length is checked both with and without the identical fault, since either form may be
    // built while these values stand; the alternative sentence is not checked.
    for (const bool identical : {false, true}) {
        const qsizetype length = datSentence(values, identical, false).size();
        if (length > MAX_SENTENCE) {
            if (reason != nullptr)
                *reason = QStringLiteral("the data sentence would be %1 characters long, more than %2")
                              .arg(length)
                              .arg(MAX_SENTENCE);
            return false;
        }
    }
    m_values = values;
    return true;
}

bool SensorEmulator::isRestarting() const
{
    return Clock::nowMs() < m_restartUntilMs;
}

bool SensorEmulator::isSilent() const
{
    // Silence is either the open-ended hang or a timed window; the timed part ends by itself once
    // the clock passes silentUntilMs.
    return m_faults.hang || Clock::nowMs() < m_faults.silentUntilMs;
}

QByteArray SensorEmulator::dat4Sentence() const
{
    return datSentence(m_values, m_faults.identical, false);
}

QByteArray SensorEmulator::dat5Sentence() const
{
    return datSentence(m_values, false, true);
}

QByteArray SensorEmulator::snfPage(int page) const
{
    QStringList fields;
    if (page == 1) {
        fields << QString::number(m_values.systemID) << m_info.serialNumber << m_info.hardwareRev
               << QString::number(m_info.firmwareHundredths) << QString::number(m_info.scalingForBeam1)
               << QString::number(m_info.scalingForBeam2) << number(m_info.offsetTempSens, 1)
               << number(m_info.scalingTempSpeed, 2) << m_info.frequency;
    } else {
        for (const int value : m_info.tiltCalibration)
            fields << QString::number(value);
    }
    return frame(QStringLiteral("PTRVSNF,") + fields.join(QLatin1Char(',')));
}

qint64 SensorEmulator::queuedBytes() const
{
    // Counts only unsent bytes: a head frame that is already partly written adds just its
    // remainder.
    qint64 bytes = 0;
    for (const OutFrame& f : m_queue)
        bytes += f.bytes.size() - f.written;
    return bytes;
}

void SensorEmulator::restart()
{
    // Until this time passes, ticks send nothing and every received frame is turned away.
    m_restartUntilMs = Clock::nowMs() + RESTART_MS;
    m_muted = false;
    // A restart cures what a real sensor's reload would: a hang and stuck speeds.
    m_faults.hang = false;
    m_faults.identical = false;
    // The sentence on its way is cut off where it stands.
    m_queue.clear();
    // Clearing the framer also throws away a partial request that arrived before the reload.
    m_framer.clear();
}

void SensorEmulator::sendRaw(const QByteArray& bytes, const QString& note)
{
    if (!bytes.isEmpty())
        queue(bytes, note);
}

void SensorEmulator::slotTick()
{
    // No data while silent, restarting or muted; skipped ticks are not made up later.
    if (isSilent() || isRestarting() || m_muted)
        return;
    queueDataSentence(dat4Sentence());
    if (m_dat5)
        queueDataSentence(dat5Sentence());
}

void SensorEmulator::queueDataSentence(const QByteArray& sentence)
{
    // Both sentence forms share this counter. With dat5 on and badChecksumEvery 3, the third,
    // sixth and ninth sentences overall are spoiled, whichever form each one is.
    ++m_counters.dataSentences;
    const qint64 n = m_counters.dataSentences;
    if (m_faults.badChecksumEvery > 0 && n % m_faults.badChecksumEvery == 0)
        queue(withWrongChecksum(sentence), QStringLiteral("wrong checksum (fault)"));
    else
        queue(sentence, QString());
    // Noise follows every data sentence, not only every Nth, whenever the fault is set.
    if (m_faults.noiseBytes > 0)
        queue(noise(m_faults.noiseBytes), QStringLiteral("noise (fault)"));
    if (m_faults.garbageEvery > 0 && n % m_faults.garbageEvery == 0)
        queue(garbageLine(), QStringLiteral("garbage (fault)"));
}

// Noise never holds "$" or a line feed (it would make or end a sentence) nor XON/XOFF,
// which a unit waiting for the mute handshake would take for the sensor's answer.
QByteArray SensorEmulator::noise(int count)
{
    QByteArray out;
    out.reserve(count);
    while (out.size() < count) {
        // Xorshift steps advance the stored state, so each call carries on the sequence where the
        // last one stopped; rejected bytes make the loop draw again.
        m_noiseState ^= m_noiseState << 13;
        m_noiseState ^= m_noiseState >> 17;
        m_noiseState ^= m_noiseState << 5;
        const char c = static_cast<char>(m_noiseState & 0xFF);
        if (c != '$' && c != '\n' && c != InputFramer::MUTE && c != InputFramer::UNMUTE)
            out.append(c);
    }
    return out;
}

QByteArray SensorEmulator::garbageLine()
{
    // Rotates through the four kinds, one per garbage fault, in a fixed order kept across calls.
    switch (m_garbageKind++ % 4) {
    case 0:
        // A data sentence whose fields do not convert, without checksum.
        return QByteArrayLiteral("$PTRVDAT,4,+1x.2,9,,\r\n");
    case 1:
        return withWrongChecksum(frame(QStringLiteral("PTRVDAT,4,+0.0,0,+0.0,0,+0.0")));
    case 2:
        // Line noise inside a sentence, with a checksum mark but no checksum.
        return QByteArrayLiteral("$#~?!%&/=*\r\n");
    default:
        // A sentence broken off mid-way: the next one runs into it.
        return dat4Sentence().left(20);
    }
}

void SensorEmulator::queue(const QByteArray& bytes, const QString& note)
{
    // An empty queue marks a new burst; begin restarts the pacer only if the line has also gone
    // idle, so a queue that emptied a moment ago keeps its pace.
    if (m_queue.isEmpty())
        m_pacer.begin(Clock::nowMs());
    m_queue.append(OutFrame{bytes, note, 0});
    // A unit that holds the line open but never reads fills the terminal; like its UART's
    // receive buffer, the line then loses the oldest sentences instead of piling them up.
    while (queuedBytes() > MAX_QUEUED && m_queue.size() > 1) {
        // Drops the oldest frame but passes over a head that is already partly written, because
        // its remaining bytes have to follow the ones already sent. The loop always leaves at
        // least one frame.
        const OutFrame lost = m_queue.takeAt(m_queue.first().written > 0 ? 1 : 0);
        m_counters.bytesDropped += lost.bytes.size();
        emit sigSent(lost.bytes, QStringLiteral("dropped: nobody reads the line"));
    }
    // While received frames are being handled the drain is held, so that slotBytesReceived drains
    // once after reporting them.
    if (!m_holdDrain)
        slotDrain();
}

void SensorEmulator::slotDrain()
{
    if (m_queue.isEmpty())
        return;
    // With nobody on the slave, every queued byte is counted as dropped and the pacer forgets the
    // burst, so the next data starts from a fresh anchor.
    if (!m_line->peerOpen()) {
        // Like a UART whose far end is switched off: the bytes are gone.
        const QList<OutFrame> dropped = std::exchange(m_queue, {});
        m_pacer.reset();
        for (const OutFrame& f : dropped) {
            m_counters.bytesDropped += f.bytes.size() - f.written;
            emit sigSent(f.bytes, f.note.isEmpty() ? QStringLiteral("dropped: line not open")
                                                   : f.note + QStringLiteral(", dropped: line not open"));
        }
        return;
    }
    // The allowance counts from the start of the burst, so a late drain makes up the bytes the
    // line could have sent in the meantime.
    qint64 budget = m_pacer.allowance(Clock::nowMs());
    while (budget > 0 && !m_queue.isEmpty()) {
        OutFrame& head = m_queue.first();
        // Writes at most the budget, from where the head left off; a short write leaves the head
        // partly written for the next drain.
        const qint64 n = m_line->write(head.bytes.mid(head.written, budget));
        if (n <= 0)
            break; // the terminal is full; the rest waits for the next drain
        head.written += n;
        budget -= n;
        m_pacer.consume(n);
        m_counters.bytesWritten += n;
        // sigSent fires once per frame, when its last byte is out.
        if (head.written == head.bytes.size()) {
            const OutFrame done = m_queue.takeFirst();
            emit sigSent(done.bytes, done.note);
        }
    }
}

void SensorEmulator::slotBytesReceived(const QByteArray& bytes)
{
    const QList<InputFramer::Frame> frames = m_framer.feed(bytes);
    // Answers go out after the request is reported, so a trace reads in order.
    m_holdDrain = true;
    for (const InputFramer::Frame& f : frames)
        handleFrame(f);
    m_holdDrain = false;
    // One drain after all frames, because queue did not drain while it was held.
    slotDrain();
}

void SensorEmulator::handleFrame(const InputFramer::Frame& f)
{
    ++m_counters.framesReceived;
    QString note;
    // Only the exact reload frame counts here; any other firmware frame is just noted.
    const bool reload = f.kind == InputFramer::Kind::Firmware && f.bytes == InputFramer::reloadFrame();
    // The order matters. A restart in progress swallows everything, even another reload. A reload
    // gets through a hang but not a timed silence alone. Only after these are ordinary frames
    // handled.
    if (isRestarting()) {
        note = QStringLiteral("ignored: restarting");
    } else if (reload && (m_faults.hang || !isSilent())) {
        restart();
        note = QStringLiteral("reload: restarting");
    } else if (isSilent()) {
        note = QStringLiteral("ignored: silent (fault)");
    } else {
        switch (f.kind) {
        case InputFramer::Kind::Control:
            // Control frames are always three bytes, with the control byte in the middle.
            note = handleControl(f.bytes.at(1));
            break;
        case InputFramer::Kind::Line:
            note = handleLine(f.bytes);
            break;
        case InputFramer::Kind::Firmware:
            note = QStringLiteral("firmware frame, not emulated");
            break;
        case InputFramer::Kind::Noise:
            note = QStringLiteral("noise");
            break;
        case InputFramer::Kind::Broken:
            note = QStringLiteral("incomplete frame, ignored");
            break;
        }
    }
    emit sigReceived(f.bytes, note);
}

QString SensorEmulator::handleControl(char control)
{
    // The framer makes Control frames only for mute, unmute and sync, so the default case stands
    // for sync, which gets no answer.
    switch (control) {
    case InputFramer::MUTE:
        if (m_faults.unansweredMute)
            return QStringLiteral("mute: not acknowledged (fault)");
        // Muting stops only the ticks, so the acknowledgement queued next still goes out.
        m_muted = true;
        ++m_counters.answers;
        queue(QByteArray(1, InputFramer::MUTE), QStringLiteral("mute acknowledged"));
        return QStringLiteral("mute: acknowledged, data stopped");
    case InputFramer::UNMUTE:
        if (m_faults.unansweredUnmute)
            return QStringLiteral("unmute: not acknowledged (fault)");
        m_muted = false;
        ++m_counters.answers;
        queue(QByteArray(1, InputFramer::UNMUTE), QStringLiteral("unmute acknowledged"));
        return QStringLiteral("unmute: acknowledged, data resumes");
    default:
        return QStringLiteral("sync");
    }
}

QString SensorEmulator::handleLine(const QByteArray& line)
{
    const QString text = QString::fromLatin1(line);
    // The parser hands back an owned message; a MsgErr means the line was rejected, and its reason
    // is turned into text.
    const std::unique_ptr<NmeaMessage> message(NmeaParser::parse(text));
    if (dynamic_cast<const MsgErr*>(message.get()) != nullptr)
        return QStringLiteral("rejected: ") + nmeaErrorText(message->errorType());
    const QString type = message->messageType();
    // Only proprietary sentences from manufacturer TRV can be commands; anything else is traced
    // and ignored.
    const bool ours = message->isPropriatary() && message->manufacturerId() == QLatin1String("TRV");
    if (ours &&
        (type == QLatin1String("CFG") || type == QLatin1String("TST") || type == QLatin1String("SNF")))
        return answerCommand(type, dataFields(text));
    return type + QStringLiteral(": not a sensor command, ignored");
}

// The sensor knows its commands by their keyword; a field count the sentence classes
// would not accept is still a command it answers.
QString SensorEmulator::answerCommand(const QString& type, const QStringList& fields)
{
    if (type == QLatin1String("SNF")) {
        // A missing or non-numeric page gives 0 and ends in the no-page answer.
        const int page = intField(fields, 0, 0);
        if (m_faults.unansweredSnf)
            return QStringLiteral("SNF: not answered (fault)");
        if (page != 1 && page != 2)
            return QStringLiteral("SNF: no page %1, ignored").arg(fields.value(0));
        ++m_counters.answers;
        queue(snfPage(page), QStringLiteral("information page %1").arg(page));
        return QStringLiteral("SNF: page %1 sent").arg(page);
    }
    // The answer echoes the system field that was sent, or the emulator's own ID when it is absent
    // or not a number.
    const int system = intField(fields, 0, m_values.systemID);
    if (type == QLatin1String("CFG")) {
        if (m_faults.unansweredCfg)
            return QStringLiteral("CFG: not answered (fault)");
        ++m_counters.answers;
        queue(frame(QStringLiteral("PTRVCFG,%1,OK").arg(system)), QStringLiteral("CFG answer"));
        return QStringLiteral("CFG: answered");
    }
    if (m_faults.unansweredTst)
        return QStringLiteral("TST: not answered (fault)");
    ++m_counters.answers;
    // The answer is the two-field form the unit's parser takes: system and test type.
    queue(frame(QStringLiteral("PTRVTST,%1,%2").arg(system).arg(intField(fields, 1, 0))),
          QStringLiteral("TST answer"));
    return QStringLiteral("TST: answered");
}

QString SensorEmulator::statusText() const
{
    const auto onOff = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    const qint64 now = Clock::nowMs();
    QStringList lines;
    lines << QStringLiteral("data: %1").arg(QString::fromLatin1(dat4Sentence()).trimmed());
    lines << QStringLiteral("dat5 %1, muted %2, restarting %3")
                 .arg(onOff(m_dat5), onOff(m_muted), onOff(isRestarting()));
    QStringList unanswered;
    if (m_faults.unansweredCfg)
        unanswered << QStringLiteral("cfg");
    if (m_faults.unansweredTst)
        unanswered << QStringLiteral("tst");
    if (m_faults.unansweredSnf)
        unanswered << QStringLiteral("snf");
    if (m_faults.unansweredMute)
        unanswered << QStringLiteral("mute");
    if (m_faults.unansweredUnmute)
        unanswered << QStringLiteral("unmute");
    lines << QStringLiteral("faults: silence %1 s, hang %2, identical %3, noise %4, badcrc %5, garbage %6, "
                            "unanswered %7")
                 .arg(now < m_faults.silentUntilMs ? (m_faults.silentUntilMs - now + 999) / 1000 : 0)
                 .arg(onOff(m_faults.hang), onOff(m_faults.identical))
                 .arg(m_faults.noiseBytes)
                 .arg(m_faults.badChecksumEvery)
                 .arg(m_faults.garbageEvery)
                 .arg(unanswered.isEmpty() ? QStringLiteral("none") : unanswered.join(QLatin1Char(',')));
    lines << QStringLiteral("counters: %1 data sentences, %2 answers, %3 frames received, %4 bytes written, "
                            "%5 bytes dropped")
                 .arg(m_counters.dataSentences)
                 .arg(m_counters.answers)
                 .arg(m_counters.framesReceived)
                 .arg(m_counters.bytesWritten)
                 .arg(m_counters.bytesDropped);
    return lines.join(QLatin1Char('\n'));
}
