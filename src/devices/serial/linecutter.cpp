/*
 * feed appends bytes to the buffer and trims what comes before the first "$". It hands out each
 * line up to and including its line feed, and keeps the tail for the next call unless the tail is
 * longer than the cap.
 */
#include "linecutter.h"

void LineCutter::feed(const QByteArray& bytes, const LineHandler& onLine, const DiscardHandler& onDiscard)
{
    m_buffer.append(QString::fromLatin1(bytes));
    const qsizetype dollar = m_buffer.indexOf(QLatin1Char('$'));
    // With no "$" anywhere, the whole buffer is dropped.
    if (dollar < 0) {
        if (!m_buffer.isEmpty())
            onDiscard(Discard::NoStart, m_buffer);
        m_buffer.clear();
        return;
    }
    if (dollar > 0) {
        onDiscard(Discard::BeforeStart, QStringView(m_buffer).left(dollar));
        m_buffer.remove(0, dollar);
    }
    // Only the first line is trimmed to its "$": text after a line feed stays in place as the
    // start of the next line.
    for (;;) {
        const qsizetype lf = m_buffer.indexOf(QLatin1Char('\n'));
        if (lf < 0)
            break;
        const QString line = m_buffer.left(lf + 1);
        m_buffer.remove(0, lf + 1);
        onLine(line);
    }
    if (m_buffer.size() > m_cap) {
        onDiscard(Discard::Overflow, m_buffer);
        m_buffer.clear();
    }
}
