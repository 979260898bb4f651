/*
 * Parses one typed or scripted line into a DisplayCommand and checks every argument before it is
 * returned. The first word picks the command, and helpers split quoted words, check sentence text,
 * decode raw escapes and read second counts. Every problem comes back as a command whose error
 * text says why, so a caller can refuse a whole script before anything is sent. Limits come from
 * the constants on DisplayCommand.
 */
#include "displaycommand.h"

#include "nmeafield.h"

#include <QRegularExpression>

#include <cmath>

namespace {
using Kind = DisplayCommand::Kind;

// A refused command keeps kind Nothing; only its error marks it as bad.
DisplayCommand refused(const QString& reason)
{
    DisplayCommand c;
    c.error = reason;
    return c;
}

// The rest of the line after the command word, inner spaces kept.
QString restAfterWord(const QString& line)
{
    static const QRegularExpression word(QStringLiteral("^\\s*\\S+\\s*"));
    // The match covers leading blanks, the word and the blanks after it, so mid() keeps everything
    // that follows: "send  $AB C" gives "$AB C".
    return line.mid(word.match(line).capturedLength()).trimmed();
}

// Words separated by blanks; "double quotes" keep blanks inside one word and give an empty
// word as "". False on a quote that is never closed.
bool splitWords(const QString& text, QStringList* words)
{
    QString current;
    bool inWord = false;
    bool quoted = false;
    // Example: a "b c" "" gives three words: a, then b c, then an empty word. A quote inside a
    // word joins it, so ab"c d" is the one word abc d.
    for (const QChar c : text) {
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else
                current.append(c);
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            // Marking the word as started here lets "" produce an empty word.
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words->append(current);
            current.clear();
            inWord = false;
        } else {
            current.append(c);
            inWord = true;
        }
    }
    if (quoted)
        return false;
    if (inWord)
        words->append(current);
    return true;
}

bool parseSeconds(const QString& text, double* seconds)
{
    // Rejects signs, exponents, "1." and ".5"; "0.25" passes.
    static const QRegularExpression plain(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    if (!plain.match(text).hasMatch())
        return false;
    *seconds = text.toDouble();
    // The check runs on the converted value, so "86400.5" is refused.
    return *seconds <= DisplayCommand::MAX_SECONDS;
}

// A sentence the emulator frames with its checksum: printable, no checksum of its own and
// nothing that would end the tag block or the line early.
QString sentenceProblem(const QString& text)
{
    if (!text.startsWith(QLatin1Char('$')) && !text.startsWith(QLatin1Char('!')))
        return QStringLiteral("a sentence starts with $ or !, not \"%1\"").arg(text.left(20));
    // The length counts the leading $ or !, so a sentence needs at least one character after it.
    if (text.size() < 2 || text.size() > DisplayCommand::MAX_SENTENCE)
        return QStringLiteral("a sentence has 1 to %1 characters after its $")
            .arg(DisplayCommand::MAX_SENTENCE - 1);
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return QStringLiteral("only printable ASCII in a sentence (use raw for other bytes)");
        if (c == QLatin1Char('*'))
            return QStringLiteral(
                "give the sentence without its checksum: it is added (use raw for a wrong one)");
        if (c == QLatin1Char('\\'))
            return QStringLiteral("no backslash in a sentence: it would end the tag block (use raw)");
    }
    return QString();
}

// "\r", "\n", "\t", "\\" and "\xHH" stand for bytes a terminal cannot type. Any other
// backslash is itself, so that tag blocks ("\s:II0001,...") can be written as they are.
bool unescape(const QString& text, QByteArray* out, QString* reason)
{
    const QByteArray in = text.toLatin1();
    for (qsizetype k = 0; k < in.size(); ++k) {
        // At the end of the text, next is '\0', so a trailing backslash is copied as itself.
        const char next = k + 1 < in.size() ? in[k + 1] : '\0';
        if (in[k] != '\\' || (next != 'r' && next != 'n' && next != 't' && next != '\\' && next != 'x')) {
            out->append(in[k]);
            continue;
        }
        if (next != 'x') {
            out->append(next == 'r' ? '\r' : next == 'n' ? '\n' : next == 't' ? '\t' : '\\');
            // Skips the escape letter, so "\r" becomes one CR byte.
            ++k;
            continue;
        }
        const QByteArray hex = in.mid(k + 2, 2);
        bool ok = false;
        const int value = hex.toInt(&ok, 16);
        // toInt accepts a leading sign, so "\x+1" would pass without the sign checks. A size below
        // 2 means the text ended too early.
        if (!ok || hex.size() != 2 || hex.startsWith('-') || hex.startsWith('+')) {
            *reason =
                QStringLiteral("bad escape at character %1: \\x takes two hexadecimal digits").arg(k + 1);
            return false;
        }
        out->append(static_cast<char>(value));
        // Moves past x and the two digits; the loop's ++k then passes the last digit. "\x0D" is
        // four characters and gives one byte.
        k += 3;
    }
    return true;
}

DisplayCommand parseConfigCommand(const QString& word, const QString& rest)
{
    const bool icm = word == QLatin1String("icm");
    const QString usage =
        icm ? QStringLiteral("usage: icm NUMBER [PARAMETER...] (whole numbers; none for an empty field)")
            : QStringLiteral("usage: idm NUMBER [PARAMETER...] (texts; \"with blanks\" in quotes)");
    QStringList words;
    if (!splitWords(rest, &words))
        return refused(QStringLiteral("a quote is not closed; ") + usage);
    if (words.isEmpty())
        return refused(usage);
    bool ok = false;
    DisplayCommand c;
    c.kind = icm ? Kind::Icm : Kind::Idm;
    // Anything that is not a whole number, or falls outside 0 to 999, is refused together with the
    // usage text.
    c.commandId = words[0].toInt(&ok);
    if (!ok || c.commandId < 0 || c.commandId > DisplayCommand::MAX_COMMAND_ID)
        return refused(QStringLiteral("command number 0 to %1, not \"%2\"; ")
                           .arg(DisplayCommand::MAX_COMMAND_ID)
                           .arg(words[0]) +
                       usage);
    // The command number is not counted, so up to MAX_PARAMETERS words may follow it.
    if (words.size() - 1 > DisplayCommand::MAX_PARAMETERS)
        return refused(QStringLiteral("at most %1 parameters").arg(DisplayCommand::MAX_PARAMETERS));
    for (qsizetype k = 1; k < words.size(); ++k) {
        const QString& p = words[k];
        if (icm) {
            if (p == QLatin1String("none")) {
                // "none" becomes the not-available marker and goes out as an empty field.
                c.numbers.append(NMEA_NA_INT);
                continue;
            }
            const int value = p.toInt(&ok);
            // The largest int is the not-available marker: it could not travel as a value.
            if (!ok || value == NMEA_NA_INT)
                return refused(QStringLiteral("parameter %1 is not a whole number: \"%2\"; ").arg(k).arg(p) +
                               usage);
            c.numbers.append(value);
        } else {
            for (const QChar ch : p) {
                // Commas, asterisks and backslashes are refused because they would split the
                // field, start a checksum or end a tag block.
                if (ch.unicode() < 0x20 || ch.unicode() > 0x7E || ch == QLatin1Char(',') ||
                    ch == QLatin1Char('*') || ch == QLatin1Char('\\'))
                    return refused(
                        QStringLiteral("parameter %1 holds '%2': printable ASCII without , * or \\ "
                                       "(one parameter per word)")
                            .arg(k)
                            .arg(ch));
            }
            c.texts.append(p);
        }
    }
    return c;
}
} // namespace

DisplayCommand DisplayCommand::parse(const QString& line)
{
    const QString trimmed = line.trimmed();
    // Only a # as the first non-blank character makes a comment; a # later on is an ordinary
    // character.
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return DisplayCommand{};
    const QString word = trimmed.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
    const QString rest = restAfterWord(trimmed);
    DisplayCommand c;

    if (word == QLatin1String("pair") || word == QLatin1String("status") || word == QLatin1String("help") ||
        word == QLatin1String("quit")) {
        // "pair now" is refused rather than taken as "pair", so a typing slip never acts.
        if (!rest.isEmpty())
            return refused(QStringLiteral("%1 takes nothing after it").arg(word));
        c.kind = word == QLatin1String("pair")     ? Kind::Pair
                 : word == QLatin1String("status") ? Kind::Status
                 : word == QLatin1String("help")   ? Kind::Help
                                                   : Kind::Quit;
        return c;
    }
    if (word == QLatin1String("send")) {
        if (rest.isEmpty())
            return refused(QStringLiteral("usage: send $SENTENCE (without checksum)"));
        const QString problem = sentenceProblem(rest);
        if (!problem.isEmpty())
            return refused(problem);
        c.kind = Kind::Send;
        // The rest is kept as typed, so blanks inside the sentence stay.
        c.sentences = QStringList{rest};
        return c;
    }
    if (word == QLatin1String("group")) {
        if (rest.isEmpty())
            return refused(QStringLiteral("usage: group $SENTENCE;$SENTENCE... (one datagram)"));
        // The limit applies to the whole text, separators and blanks included, before it is split.
        if (rest.size() > MAX_GROUP_TEXT)
            return refused(
                QStringLiteral("a group holds at most %1 characters of sentences").arg(MAX_GROUP_TEXT));
        // Parts are trimmed, so "$A ; $B" gives two sentences. A trailing ; leaves an empty part,
        // which is refused because it does not start with $.
        const QStringList parts = rest.split(QLatin1Char(';'));
        for (qsizetype k = 0; k < parts.size(); ++k) {
            const QString sentence = parts[k].trimmed();
            const QString problem = sentenceProblem(sentence);
            if (!problem.isEmpty())
                return refused(QStringLiteral("sentence %1 of the group: %2").arg(k + 1).arg(problem));
            c.sentences.append(sentence);
        }
        c.kind = Kind::Group;
        return c;
    }
    if (word == QLatin1String("icm") || word == QLatin1String("idm"))
        return parseConfigCommand(word, rest);
    if (word == QLatin1String("raw")) {
        if (rest.isEmpty())
            return refused(QStringLiteral("usage: raw BYTES (\\r \\n \\t \\\\ \\xHH escapes)"));
        QString reason;
        if (!unescape(rest, &c.bytes, &reason))
            return refused(reason);
        // The limit counts decoded bytes: "\x41" counts as one byte.
        if (c.bytes.size() > MAX_RAW_BYTES)
            return refused(QStringLiteral("at most %1 bytes in one datagram").arg(MAX_RAW_BYTES));
        c.kind = Kind::Raw;
        return c;
    }
    if (word == QLatin1String("ack")) {
        c.kind = Kind::Ack;
        if (rest.startsWith(QLatin1String("late "))) {
            bool ok = false;
            c.seconds = rest.mid(5).trimmed().toInt(&ok);
            // "ack late 0" and "ack late" with no number are refused. A late acknowledgement also
            // turns acknowledging on.
            if (!ok || c.seconds < 1 || c.seconds > MAX_SECONDS)
                return refused(QStringLiteral("usage: ack late SECONDS (whole seconds, at least 1)"));
            c.on = true;
            return c;
        }
        if (rest != QLatin1String("on") && rest != QLatin1String("off"))
            return refused(QStringLiteral("usage: ack on|off|late SECONDS"));
        // "ack on" leaves seconds at 0, which means acknowledge at once.
        c.on = rest == QLatin1String("on");
        return c;
    }
    if (word == QLatin1String("heartbeat")) {
        bool ok = false;
        // An empty rest fails toInt and is refused, so heartbeat always needs its number.
        c.seconds = rest.toInt(&ok);
        if (!ok || c.seconds < 0 || c.seconds > MAX_SECONDS)
            return refused(QStringLiteral("usage: heartbeat SECONDS (whole seconds, 0 to %1; 0 is off)")
                               .arg(MAX_SECONDS));
        c.kind = Kind::Heartbeat;
        return c;
    }
    if (word == QLatin1String("wait")) {
        double seconds = 0;
        if (!parseSeconds(rest, &seconds))
            return refused(
                QStringLiteral("usage: wait SECONDS (0 to %1, fractions allowed)").arg(MAX_SECONDS));
        c.kind = Kind::Wait;
        // Rounded to whole milliseconds: 1.5 s gives 1500 and 0.0004 s gives 0.
        c.ms = std::llround(seconds * 1000);
        return c;
    }
    if (word == QLatin1String("expect")) {
        if (rest.isEmpty())
            return refused(QStringLiteral("usage: expect REGEX [SECONDS]"));
        c.pattern = rest;
        c.ms = DEFAULT_EXPECT_MS;
        // A last word that is a plain number is the time-out, unless it is all there is.
        const qsizetype lastBlank = rest.lastIndexOf(QRegularExpression(QStringLiteral("\\s")));
        double seconds = 0;
        // lastBlank must be above 0. "OK 2" gives pattern "OK" and 2000 ms, "ICM 5 3" gives "ICM
        // 5" and 3 s, and a lone "12" stays the pattern with the default time-out.
        if (lastBlank > 0 && parseSeconds(rest.mid(lastBlank + 1), &seconds)) {
            c.ms = std::llround(seconds * 1000);
            c.pattern = rest.left(lastBlank).trimmed();
        }
        // Compiling the pattern now refuses a bad expression before a script starts, not when it
        // is reached.
        const QRegularExpression re(c.pattern);
        if (!re.isValid())
            return refused(QStringLiteral("bad regular expression \"%1\": %2 at %3")
                               .arg(c.pattern, re.errorString())
                               .arg(re.patternErrorOffset()));
        c.kind = Kind::Expect;
        return c;
    }
    return refused(QStringLiteral("unknown command \"%1\" (try help)").arg(word));
}

QString DisplayCommand::helpText()
{
    return QStringLiteral(
        "Commands (one a line; '#' starts a comment):\n"
        "  pair                        connection request (IDM 1: Request, 1.0.14.5, MAC) to the unit\n"
        "  send $SENTENCE              any sentence, checksum added, addressed to the unit\n"
        "  icm N [P...]                ICM command N with whole-number parameters ('none': empty field)\n"
        "  idm N [P...]                IDM command N with text parameters (\"in quotes\" for blanks)\n"
        "  group $S1;$S2;...           sentences as grouped lines of one datagram, addressed to the unit\n"
        "  raw BYTES                   one datagram exactly as written: \\r \\n \\t \\\\ \\xHH escapes,\n"
        "                              any other backslash is itself (the header is UdPbC\\x00)\n"
        "  ack on|off                  acknowledge what the unit sends that needs it (on at start)\n"
        "  ack late SECONDS            acknowledge it that many seconds later (at the next tick)\n"
        "  heartbeat SECONDS           IDM 40 to the unit this often once paired (0: none)\n"
        "  wait SECONDS                pause the script (fractions allowed)\n"
        "  expect REGEX [SECONDS]      wait for a received line (tags and sentence) that matches;\n"
        "                              default 5 s; a script that times out ends with exit code 1\n"
        "  status | help | quit");
}
