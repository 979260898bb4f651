/*
 * Turns datagram lines into Entry records and writes each as one output line, either readable text
 * or a compact JSON object. splitLines and describe are static helpers that cut a received body
 * into lines and pull tags and sentence out of each; slotEntry and slotMessage are the receivers
 * connected to the emulator. Every write goes through writeLine. Byte rendering and time stamps
 * come from TraceText.
 */
#include "displaytrace.h"

#include "clock.h"
#include "tracetext.h"

#include <QDateTime>
#include <QFileDevice>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>

DisplayTrace::DisplayTrace(QIODevice* out, bool json, QObject* parent)
    : QObject(parent), m_out(out), m_json(json)
{}

// Lines keep their CR LF. For example, "A\r\nB\r\nC" gives "A\r\n" and "B\r\n", with "C" left in
// rest. The test end <= from stops both when no CR LF is left (-1) and when one sits right at
// `from`, so a body starting with CR LF yields no lines and all of it goes to rest.
QList<QByteArray> DisplayTrace::splitLines(const QByteArray& body, QByteArray* rest)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = body.indexOf("\r\n", from);
        if (end <= from)
            break;
        lines.append(body.mid(from, end + 2 - from));
        from = end + 2;
    }
    if (rest != nullptr)
        *rest = body.mid(from);
    return lines;
}

DisplayTrace::Entry DisplayTrace::describe(const QByteArray& line)
{
    Entry e;
    QByteArray text = line;
    if (text.endsWith("\r\n"))
        text.chop(2);
    // A tag block needs a backslash at the start and another one after it; without the closing
    // one, the whole text is shown as the sentence with tags "-".
    const qsizetype close = text.startsWith('\\') ? text.indexOf('\\', 1) : -1;
    if (close < 0) {
        e.tags = QStringLiteral("-");
        e.sentence = text.isEmpty() ? QStringLiteral("-") : render(text);
        return e;
    }
    QByteArray tags = text.mid(1, close - 1);
    const qsizetype star = tags.lastIndexOf('*');
    // Only a "*" exactly three characters from the end counts as the checksum: "s:VD0101*XX" has
    // size 11 and its star at 8, so it is cut to "s:VD0101".
    if (star >= 0 && star == tags.size() - 3)
        tags.truncate(star);
    e.tags = tags.isEmpty() ? QStringLiteral("-") : render(tags);
    const QByteArray sentence = text.mid(close + 1);
    e.sentence = sentence.isEmpty() ? QStringLiteral("-") : render(sentence);
    return e;
}

QString DisplayTrace::render(const QByteArray& bytes)
{
    return TraceText::render(bytes);
}

QString DisplayTrace::timeStamp(qint64 msSinceEpoch)
{
    return TraceText::timeStamp(msSinceEpoch);
}

QString DisplayTrace::matchText(const Entry& entry)
{
    return entry.tags + QLatin1Char(' ') + entry.sentence;
}

QString DisplayTrace::textLine(const Entry& entry)
{
    QString line =
        timeStamp(entry.ms) + (entry.sent ? QLatin1String(" -> ") : QLatin1String(" <- ")) + matchText(entry);
    if (!entry.note.isEmpty())
        line += QStringLiteral("   (") + entry.note + QLatin1Char(')');
    return line;
}

QString DisplayTrace::jsonLine(const Entry& entry)
{
    QJsonObject o;
    o.insert(QStringLiteral("time"), timeStamp(entry.ms));
    o.insert(QStringLiteral("ms"), entry.ms);
    o.insert(QStringLiteral("dir"), entry.sent ? QStringLiteral("out") : QStringLiteral("in"));
    o.insert(QStringLiteral("tags"), entry.tags);
    // The parameters by name as well, so that a reader need not split the tags itself.
    static const struct
    {
        const char* key;
        const char* name;
    } PARAMETERS[] = {{"g:", "group"}, {"s:", "source"}, {"d:", "destination"}, {"n:", "counter"}};
    // Each comma-separated parameter whose first two characters are a known prefix also gets a
    // named key holding the rest as text. For example, "s:VD0101,n:12" adds "source": "VD0101" and
    // "counter": "12"; other parameters show only inside "tags".
    for (const QString& p : entry.tags.split(QLatin1Char(','))) {
        for (const auto& known : PARAMETERS)
            if (p.startsWith(QLatin1String(known.key)))
                o.insert(QLatin1String(known.name), p.mid(2));
    }
    o.insert(QStringLiteral("sentence"), entry.sentence);
    if (!entry.note.isEmpty())
        o.insert(QStringLiteral("note"), entry.note);
    // Compact, so each object stays on one output line.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QString DisplayTrace::jsonMessage(qint64 ms, const QString& text)
{
    QJsonObject o;
    o.insert(QStringLiteral("time"), timeStamp(ms));
    o.insert(QStringLiteral("ms"), ms);
    o.insert(QStringLiteral("message"), text);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void DisplayTrace::slotEntry(const DisplayTrace::Entry& entry)
{
    writeLine(m_json ? jsonLine(entry) : textLine(entry));
}

void DisplayTrace::slotMessage(const QString& text)
{
    if (m_json) {
        // A message with several lines stays one JSON object, stamped with the current time.
        writeLine(jsonMessage(Clock::nowMs(), text));
        return;
    }
    // Every line marked, so that a reader skipping "#" lines skips all of it.
    for (const QString& line : text.split(QLatin1Char('\n')))
        writeLine(QStringLiteral("# ") + line);
}

void DisplayTrace::writeLine(const QString& line)
{
    // Flushed line by line: the trace is usually read through a pipe while it runs.
    m_out->write(line.toUtf8() + '\n');
    if (auto* file = qobject_cast<QFileDevice*>(m_out))
        file->flush();
}
