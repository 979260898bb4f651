// Cuts what a serial line delivers into sentence lines: text before a "$" is no sentence, a
// line ends after its line feed, and input that grows past the cap without one is dropped, so
// a talker that never ends a line cannot make the buffer grow without bound. Bytes are read as
// Latin-1. Used by the thread that owns the port.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>

class LineCutter
{
public:
    enum class Discard
    {
        // Input without any "$": all of it is dropped.
        NoStart,
        // What came before the first "$".
        BeforeStart,
        // A partial line longer than the cap.
        Overflow,
    };
    using LineHandler = std::function<void(const QString& line)>;
    using DiscardHandler = std::function<void(Discard kind, QStringView text)>;

    explicit LineCutter(qsizetype cap) : m_cap(cap) {}

    // Adds bytes and calls onLine for every complete line (line feed included), in order.
    void feed(const QByteArray& bytes, const LineHandler& onLine, const DiscardHandler& onDiscard);
    void clear() { m_buffer.clear(); }
    qsizetype pending() const { return m_buffer.size(); }

private:
    qsizetype m_cap;
    QString m_buffer;
};
