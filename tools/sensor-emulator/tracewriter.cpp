/*
 * Formats each frame the emulator receives, and each one it sends when verbose, into one text line
 * and writes it to the output device. Rendering of bytes and time stamps is left to TraceText, and
 * times come from Clock::nowMs.
 */
#include "tracewriter.h"

#include "clock.h"
#include "tracetext.h"

#include <QDateTime>
#include <QFileDevice>
#include <QIODevice>

TraceWriter::TraceWriter(QIODevice* out, bool verbose, QObject* parent)
    : QObject(parent), m_out(out), m_verbose(verbose)
{}

QString TraceWriter::render(const QByteArray& bytes)
{
    return TraceText::render(bytes);
}

QString TraceWriter::timeStamp(qint64 msSinceEpoch)
{
    return TraceText::timeStamp(msSinceEpoch);
}

QString TraceWriter::traceLine(qint64 msSinceEpoch, const char* arrow, const QByteArray& bytes,
                               const QString& note)
{
    QString line =
        timeStamp(msSinceEpoch) + QLatin1Char(' ') + QLatin1String(arrow) + QLatin1Char(' ') + render(bytes);
    // An empty note adds nothing, so a frame without one ends with its rendered bytes.
    if (!note.isEmpty())
        line += QStringLiteral("   (") + note + QLatin1Char(')');
    return line;
}

void TraceWriter::slotReceived(const QByteArray& bytes, const QString& note)
{
    writeLine(traceLine(Clock::nowMs(), "<-", bytes, note));
}

void TraceWriter::slotSent(const QByteArray& bytes, const QString& note)
{
    if (m_verbose)
        writeLine(traceLine(Clock::nowMs(), "->", bytes, note));
}

void TraceWriter::slotMessage(const QString& text)
{
    writeLine(text);
}

void TraceWriter::writeLine(const QString& line)
{
    // Flushed line by line: the trace is often read through a pipe while it runs.
    m_out->write(line.toUtf8() + '\n');
    // Only file devices are flushed; any other device gets the line without a flush.
    if (auto* file = qobject_cast<QFileDevice*>(m_out))
        file->flush();
}
