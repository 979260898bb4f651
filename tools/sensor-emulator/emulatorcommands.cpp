/*
 * Parses and carries out the emulator's one-line commands, either for real or as a dry check that
 * changes nothing. run trims the line, splits it on whitespace and dispatches on the first word:
 * set and fault go to runSet and runFault, and the other commands are handled inline. Settable
 * sensor values are described by the TARGETS table, which ties each name to a kind and to one or
 * two members of SensorEmulator::Values through member pointers, so one parse-and-assign path
 * serves every single-beam and both-beam name. runSet edits a copy of the emulator's values and
 * hands the whole set to setValues only when applying, while information fields and faults are
 * written directly through the emulator's references. Every path returns a Result, and a default
 * Result means success with nothing to print.
 */
#include "emulatorcommands.h"

#include "clock.h"
#include "nmeamessage.h"
#include "sensoremulator.h"

#include <QRegularExpression>

#include <cmath>

namespace {
using Values = SensorEmulator::Values;
using Result = EmulatorCommands::Result;

// The kind picks both the parser and the range: Speed and Temperature take a float from -99.9 to
// 99.9, Depth a float from 0 to 999.9, Quality an int from 0 to 99, Tilt an int from -9999 to
// 9999, and System an int from 1 to 4.
enum class Kind
{
    Speed,
    Quality,
    Depth,
    Temperature,
    Tilt,
    System,
};

// One settable name and the members it sets (one or both beams).
struct Target
{
    // The word typed after "set", matched exactly, so case matters.
    const char* name;
    Kind kind;
    // Float kinds use float1/float2 and int kinds use int1/int2; the second pointer is non-null
    // only for names that set both beams, and assign skips every null pointer.
    float Values::*float1;
    float Values::*float2;
    int Values::*int1;
    int Values::*int2;
};

// The limits keep every field in its sentence's width: a DAT sentence must stay within 82
// characters, which setValues checks for the whole line.
const Target TARGETS[] = {
    {"stw", Kind::Speed, &Values::fwdSpeedWater, &Values::aftSpeedWater, nullptr, nullptr},
    {"fwdstw", Kind::Speed, &Values::fwdSpeedWater, nullptr, nullptr, nullptr},
    {"aftstw", Kind::Speed, &Values::aftSpeedWater, nullptr, nullptr, nullptr},
    {"sog", Kind::Speed, &Values::fwdSpeedGround, &Values::aftSpeedGround, nullptr, nullptr},
    {"fwdsog", Kind::Speed, &Values::fwdSpeedGround, nullptr, nullptr, nullptr},
    {"aftsog", Kind::Speed, &Values::aftSpeedGround, nullptr, nullptr, nullptr},
    {"wq", Kind::Quality, nullptr, nullptr, &Values::fwdSigQualityWater, &Values::aftSigQualityWater},
    {"fwdwq", Kind::Quality, nullptr, nullptr, &Values::fwdSigQualityWater, nullptr},
    {"aftwq", Kind::Quality, nullptr, nullptr, &Values::aftSigQualityWater, nullptr},
    {"gq", Kind::Quality, nullptr, nullptr, &Values::fwdSigQualityGround, &Values::aftSigQualityGround},
    {"fwdgq", Kind::Quality, nullptr, nullptr, &Values::fwdSigQualityGround, nullptr},
    {"aftgq", Kind::Quality, nullptr, nullptr, &Values::aftSigQualityGround, nullptr},
    {"depth", Kind::Depth, &Values::depthFwd, &Values::depthAft, nullptr, nullptr},
    {"fwddepth", Kind::Depth, &Values::depthFwd, nullptr, nullptr, nullptr},
    {"aftdepth", Kind::Depth, &Values::depthAft, nullptr, nullptr, nullptr},
    {"temp", Kind::Temperature, &Values::fTemperature, nullptr, nullptr, nullptr},
    {"tiltx", Kind::Tilt, nullptr, nullptr, &Values::tiltX, nullptr},
    {"tilty", Kind::Tilt, nullptr, nullptr, &Values::tiltY, nullptr},
    {"tiltz", Kind::Tilt, nullptr, nullptr, &Values::tiltZ, nullptr},
    {"system", Kind::System, nullptr, nullptr, &Values::systemID, nullptr},
};

// These names are handled by runSet outside the table because they go to the emulator's
// information record rather than to Values; they are listed here so valueNames can offer them.
const char* const INFO_NAMES[] = {"serial", "hwrev", "firmware", "frequency"};

// A refused command with its reason and no quit request.
Result failure(const QString& reason)
{
    return Result{false, reason, false};
}

// Linear search by exact, case-sensitive name; null when the name is not in the table, which lets
// runSet go on to the information names.
const Target* findTarget(const QString& name)
{
    for (const Target& t : TARGETS)
        if (name == QLatin1String(t.name))
            return &t;
    return nullptr;
}

// A value for one field: "none" is "not available" (an empty field) except for the system.
bool parseValue(const Target& t, const QString& text, float* f, int* i, QString* reason)
{
    // "none" writes both not-available markers, and assign then stores only the one that matches
    // the target's pointers. For system, "none" falls through to toInt, which fails, so the error
    // is reported without offering "none".
    const bool none = text == QLatin1String("none");
    if (none && t.kind != Kind::System) {
        *f = NMEA_NA_FLOAT;
        *i = NMEA_NA_INT;
        return true;
    }
    bool ok = false;
    switch (t.kind) {
    case Kind::Speed:
    case Kind::Depth:
    case Kind::Temperature: {
        const float v = text.toFloat(&ok);
        // Example: "depth 12.3" is within 0 to 999.9 and is accepted, while "depth -1" and "stw
        // 100" are refused.
        const float low = t.kind == Kind::Depth ? 0.0f : -99.9f;
        const float high = t.kind == Kind::Depth ? 999.9f : 99.9f;
        // Negated so that NaN fails as well.
        if (!ok || !(v >= low && v <= high)) {
            *reason = QStringLiteral("%1 takes a number from %2 to %3 or none, not \"%4\"")
                          .arg(QLatin1String(t.name))
                          .arg(double(low))
                          .arg(double(high))
                          .arg(text);
            return false;
        }
        *f = v;
        return true;
    }
    case Kind::Quality:
    case Kind::Tilt:
    case Kind::System: {
        const int v = text.toInt(&ok);
        // Example: "system 4" passes, while "system 0" and "wq 100" fail; toInt also refuses
        // "4.0".
        const int low = t.kind == Kind::Quality ? 0 : t.kind == Kind::Tilt ? -9999 : 1;
        const int high = t.kind == Kind::Quality ? 99 : t.kind == Kind::Tilt ? 9999 : 4;
        if (!ok || v < low || v > high) {
            *reason = QStringLiteral("%1 takes a whole number from %2 to %3%4, not \"%5\"")
                          .arg(QLatin1String(t.name))
                          .arg(low)
                          .arg(high)
                          .arg(t.kind == Kind::System ? QString() : QStringLiteral(" or none"))
                          .arg(text);
            return false;
        }
        *i = v;
        return true;
    }
    }
    // Not reached for the six kinds, because each of them returns inside the switch.
    return false;
}

// Writes one parsed value through every non-null pointer of the target. "stw 12.5" sets both
// fwdSpeedWater and aftSpeedWater to 12.5, while "fwdstw 12.5" sets only the first; the argument
// of the other type is ignored.
void assign(const Target& t, Values& v, float f, int i)
{
    if (t.float1 != nullptr)
        v.*(t.float1) = f;
    if (t.float2 != nullptr)
        v.*(t.float2) = f;
    if (t.int1 != nullptr)
        v.*(t.int1) = i;
    if (t.int2 != nullptr)
        v.*(t.int2) = i;
}

// Accepts exactly lowercase "on" or "off"; anything else, including "ON" or "1", returns false and
// leaves *on untouched.
bool parseOnOff(const QString& text, bool* on)
{
    if (text == QLatin1String("on") || text == QLatin1String("off")) {
        *on = text == QLatin1String("on");
        return true;
    }
    return false;
}

// The parsed number is written even when the check fails, so callers must go by the return value.
// Values from 0 up to high inclusive pass; negatives and non-numbers fail.
bool parseCount(const QString& text, int high, int* value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value >= 0 && *value <= high;
}

// "\r", "\n", "\t", "\\" and "\xHH" stand for the bytes a terminal cannot type.
bool unescape(const QString& text, QByteArray* out, QString* reason)
{
    // Works on the Latin-1 bytes of the text, so characters outside Latin-1 do not arrive as
    // typed.
    const QByteArray in = text.toLatin1();
    for (qsizetype k = 0; k < in.size(); ++k) {
        if (in[k] != '\\') {
            out->append(in[k]);
            continue;
        }
        // A lone backslash at the end sees '\0' here and is reported as a bad escape.
        const char next = k + 1 < in.size() ? in[k + 1] : '\0';
        if (next == 'r' || next == 'n' || next == 't' || next == '\\') {
            out->append(next == 'r' ? '\r' : next == 'n' ? '\n' : next == 't' ? '\t' : '\\');
            ++k;
            continue;
        }
        bool ok = false;
        // Only "\x" followed by exactly two hex digits is accepted; near the end of the text mid
        // returns fewer than two characters, which the size test catches. Example: "\x0D" appends
        // byte 13, while "\x4" at the end or "\q" fails and reports the backslash's 1-based
        // position.
        const int value = next == 'x' ? in.mid(k + 2, 2).toInt(&ok, 16) : 0;
        if (!ok || in.mid(k + 2, 2).size() != 2) {
            *reason = QStringLiteral("bad escape at character %1: use \\r \\n \\t \\\\ or \\xHH").arg(k + 1);
            return false;
        }
        out->append(static_cast<char>(value));
        // Skips "xHH" here, and the loop's own increment passes the backslash, four characters in
        // all; the ++k above plus that increment passes a two-character escape in the same way.
        k += 3;
    }
    return true;
}

// The rest of the line after the command word, spaces kept.
QString restAfterWord(const QString& line)
{
    // Matches leading whitespace, the command word and at most one whitespace character after it.
    // Everything that follows is the text, further and trailing spaces included, so "send  a "
    // yields " a ".
    static const QRegularExpression word(QStringLiteral("^\\s*\\S+\\s?"));
    return line.mid(word.match(line).capturedLength());
}
} // namespace

// Order: the table names, then "tilt", then the information names; set's usage and error messages
// print this list.
QStringList EmulatorCommands::valueNames()
{
    QStringList names;
    for (const Target& t : TARGETS)
        names << QLatin1String(t.name);
    names << QStringLiteral("tilt");
    for (const char* name : INFO_NAMES)
        names << QLatin1String(name);
    return names;
}

EmulatorCommands::Result EmulatorCommands::execute(const QString& line)
{
    return run(line, true);
}

EmulatorCommands::Result EmulatorCommands::check(const QString& line) const
{
    return run(line, false);
}

// With apply false this is how check() runs the same parsing without touching the emulator. Every
// side effect is guarded by apply, so the only way execute can refuse a line that check accepted
// is the setValues test at the end of runSet.
EmulatorCommands::Result EmulatorCommands::run(const QString& line, bool apply) const
{
    const QString trimmed = line.trimmed();
    // Blank lines and '#' lines succeed with nothing to do, so scripts and standard input can
    // contain them.
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return Result{};
    // words[0] always exists here because the trimmed line is not empty.
    const QStringList words = trimmed.split(QRegularExpression(QStringLiteral("\\s+")));
    const QString& command = words[0];

    if (command == QLatin1String("set"))
        return runSet(words, apply);
    if (command == QLatin1String("fault"))
        return runFault(words, apply);
    if (command == QLatin1String("dat5")) {
        bool on = false;
        if (words.size() != 2 || !parseOnOff(words[1], &on))
            return failure(QStringLiteral("usage: dat5 on|off"));
        if (apply)
            m_emulator->setDat5(on);
        return Result{};
    }
    if (command == QLatin1String("send") || command == QLatin1String("sentence")) {
        // The text is taken from the untrimmed line, so inner and trailing spaces are sent exactly
        // as written; only the command word and one separator are cut.
        const QString text = restAfterWord(line);
        if (text.isEmpty())
            return failure(QStringLiteral("usage: %1 TEXT").arg(command));
        QByteArray bytes;
        QString reason;
        if (!unescape(text, &bytes, &reason))
            return failure(reason);
        // For "sentence" the unescaped body is passed to NmeaMessage::addCrcToMsgBuffer, and its
        // result replaces the bytes, so what goes out is that function's framing of the body.
        if (command == QLatin1String("sentence"))
            bytes = NmeaMessage::addCrcToMsgBuffer(QString::fromLatin1(bytes)).toLatin1();
        if (apply)
            m_emulator->sendRaw(bytes, QStringLiteral("sent by command"));
        return Result{};
    }
    // The remaining commands take no arguments; with extra words they fall through to the
    // unknown-command failure.
    if (words.size() == 1) {
        if (command == QLatin1String("restart")) {
            if (apply)
                m_emulator->restart();
            return Result{};
        }
        // Under check the emulator is not asked, so the message is empty.
        if (command == QLatin1String("status"))
            return Result{true, apply ? m_emulator->statusText() : QString(), false};
        if (command == QLatin1String("help"))
            return Result{true, helpText(), false};
        if (command == QLatin1String("quit"))
            return Result{true, QString(), true};
    }
    // The whole trimmed line is quoted, so "restart now" is reported in full.
    return failure(QStringLiteral("unknown command \"%1\" (try help)").arg(trimmed));
}

EmulatorCommands::Result EmulatorCommands::runSet(const QStringList& words, bool apply) const
{
    // Covers both "set" and "set NAME"; each branch below then requires its own exact word count.
    if (words.size() < 3)
        return failure(
            QStringLiteral("usage: set NAME VALUE (names: %1)").arg(valueNames().join(QLatin1Char(' '))));
    const QString& name = words[1];
    // A copy: changes collect here and reach the emulator only through setValues at the end, so a
    // "set tilt" that fails on its third axis leaves all three axes as they were.
    Values values = m_emulator->values();
    QString reason;

    if (name == QLatin1String("tilt")) {
        if (words.size() != 5)
            return failure(QStringLiteral("usage: set tilt X Y Z"));
        const char* axes[] = {"tiltx", "tilty", "tiltz"};
        for (int k = 0; k < 3; ++k) {
            // All three axis names are in TARGETS, so this lookup always finds a target.
            const Target& t = *findTarget(QLatin1String(axes[k]));
            float f = 0;
            int i = 0;
            if (!parseValue(t, words[2 + k], &f, &i, &reason))
                return failure(reason);
            assign(t, values, f, i);
        }
    } else if (const Target* t = findTarget(name)) {
        if (words.size() != 3)
            return failure(QStringLiteral("usage: set %1 VALUE").arg(name));
        float f = 0;
        int i = 0;
        if (!parseValue(*t, words[2], &f, &i, &reason))
            return failure(reason);
        assign(*t, values, f, i);
    } else if (name == QLatin1String("firmware")) {
        // Firmware is a count of hundredths, so "set firmware 214" stores 214, shown as 2.14. It
        // returns before setValues because it lives in the information record.
        int hundredths = 0;
        if (words.size() != 3 || !parseCount(words[2], 9999, &hundredths))
            return failure(
                QStringLiteral("firmware takes the revision in hundredths, 0 to 9999 (214 is 2.14)"));
        if (apply)
            m_emulator->info().firmwareHundredths = hundredths;
        return Result{};
    } else if (name == QLatin1String("serial") || name == QLatin1String("hwrev") ||
               name == QLatin1String("frequency")) {
        // One to sixteen characters from a fixed set, so spaces, commas, '$' and '*' never reach
        // these fields.
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]{1,16}$"));
        if (words.size() != 3 || !plain.match(words[2]).hasMatch())
            return failure(QStringLiteral("%1 takes 1 to 16 letters, digits, '.', '_' or '-'").arg(name));
        // The conditional yields one of three QString fields by reference, and the word is
        // assigned to it.
        if (apply) {
            SensorEmulator::Info& info = m_emulator->info();
            (name == QLatin1String("serial")  ? info.serialNumber
             : name == QLatin1String("hwrev") ? info.hardwareRev
                                              : info.frequency) = words[2];
        }
        return Result{};
    } else {
        return failure(QStringLiteral("unknown value \"%1\" (names: %2)")
                           .arg(name, valueNames().join(QLatin1Char(' '))));
    }
    // Only here, and only when applying, is the complete new set validated, which includes the
    // 82-character limit on the DAT sentence.
    if (apply && !m_emulator->setValues(values, &reason))
        return failure(reason);
    return Result{};
}

EmulatorCommands::Result EmulatorCommands::runFault(const QStringList& words, bool apply) const
{
    // value(1) gives an empty string for a bare "fault", which matches no kind and ends in the
    // general usage failure.
    const QString kind = words.value(1);
    SensorEmulator::Faults& faults = m_emulator->faults();
    // "clear" followed by more words is not accepted here and falls through to the general usage
    // failure.
    if (kind == QLatin1String("clear") && words.size() == 2) {
        if (apply)
            faults = SensorEmulator::Faults{};
        return Result{};
    }
    if (kind == QLatin1String("silence")) {
        bool ok = false;
        const double seconds = words.value(2).toDouble(&ok);
        // The negated range test also refuses NaN.
        if (words.size() != 3 || !ok || !(seconds >= 0 && seconds <= 86400))
            return failure(QStringLiteral("usage: fault silence SECONDS (0 to 86400; 0 ends a silence)"));
        if (apply)
            faults.silentUntilMs = seconds > 0 ? Clock::nowMs() + qint64(std::llround(seconds * 1000)) : 0;
        return Result{};
    }
    if (kind == QLatin1String("hang") || kind == QLatin1String("identical")) {
        bool on = false;
        if (words.size() != 3 || !parseOnOff(words[2], &on))
            return failure(QStringLiteral("usage: fault %1 on|off").arg(kind));
        if (apply)
            (kind == QLatin1String("hang") ? faults.hang : faults.identical) = on;
        return Result{};
    }
    if (kind == QLatin1String("noise") || kind == QLatin1String("badcrc") ||
        kind == QLatin1String("garbage")) {
        int n = 0;
        // noise is capped at 200 bytes, and badcrc and garbage at every 1000th sentence; 0 turns
        // each off.
        const int high = kind == QLatin1String("noise") ? 200 : 1000;
        if (words.size() != 3 || !parseCount(words[2], high, &n))
            return failure(QStringLiteral("usage: fault %1 N (0 to %2; 0 is off)").arg(kind).arg(high));
        if (apply)
            (kind == QLatin1String("noise")    ? faults.noiseBytes
             : kind == QLatin1String("badcrc") ? faults.badChecksumEvery
                                               : faults.garbageEvery) = n;
        return Result{};
    }
    if (kind == QLatin1String("unanswered")) {
        bool on = false;
        const QString what = words.value(2);
        // Maps the request name to the Faults flag it controls. An unknown name gives null, which
        // the test below turns into the usage failure before any dereference.
        bool* flag = what == QLatin1String("cfg")      ? &faults.unansweredCfg
                     : what == QLatin1String("tst")    ? &faults.unansweredTst
                     : what == QLatin1String("snf")    ? &faults.unansweredSnf
                     : what == QLatin1String("mute")   ? &faults.unansweredMute
                     : what == QLatin1String("unmute") ? &faults.unansweredUnmute
                                                       : nullptr;
        if (words.size() != 4 || flag == nullptr || !parseOnOff(words[3], &on))
            return failure(QStringLiteral("usage: fault unanswered cfg|tst|snf|mute|unmute on|off"));
        if (apply)
            *flag = on;
        return Result{};
    }
    // Reached for any other or missing fault kind.
    return failure(
        QStringLiteral("usage: fault silence|hang|identical|noise|badcrc|garbage|unanswered|clear ..."));
}

// The reference text printed by "help". It states the ranges that parseValue and runFault enforce,
// so it has to follow any change to them.
QString EmulatorCommands::helpText()
{
    return QStringLiteral(
        "Commands (one a line; '#' starts a comment):\n"
        "  set stw|sog KN              water / ground speed of both beams (-99.9 to 99.9)\n"
        "  set fwdstw|aftstw|fwdsog|aftsog KN   one beam\n"
        "  set wq|gq Q                 water / ground signal quality of both beams (0 to 99)\n"
        "  set fwdwq|aftwq|fwdgq|aftgq Q        one beam\n"
        "  set depth|fwddepth|aftdepth M        depth (0 to 999.9)\n"
        "  set temp C                  water temperature (-99.9 to 99.9)\n"
        "  set tilt X Y Z | set tiltx|tilty|tiltz N   tilt readings (-9999 to 9999)\n"
        "  set system N                system of the regular data sentence (1 to 4, normally 4)\n"
        "                              'none' for any value but system sends an empty field\n"
        "  set serial|hwrev|frequency TEXT, set firmware HUNDREDTHS   information page 1\n"
        "  dat5 on|off                 also send the alternative water-track sentence (DAT5)\n"
        "  fault silence SECONDS       send nothing and act on nothing for that long (0 ends it)\n"
        "  fault hang on|off           as silence, until the reload frame arrives\n"
        "  fault identical on|off      report ground speeds equal to the water speeds\n"
        "  fault noise N               N noise bytes after every data sentence (0 off)\n"
        "  fault badcrc N              every N-th data sentence with a wrong checksum (0 off)\n"
        "  fault garbage N             a garbage line after every N-th data sentence (0 off)\n"
        "  fault unanswered cfg|tst|snf|mute|unmute on|off   leave that request unanswered\n"
        "  fault clear                 all faults off\n"
        "  send TEXT                   put bytes on the line as written (\\r \\n \\t \\\\ \\xHH)\n"
        "  sentence BODY               send $BODY*hh with its checksum and CR LF\n"
        "  restart                     act as on the reload frame\n"
        "  status | help | quit\n"
        "A reload (or restart) ends 'hang' and 'identical', as it would cure a real sensor.\n"
        "Script lines: 'at SECONDS COMMAND', seconds from the start; a line without 'at' runs at once.");
}
