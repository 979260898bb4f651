// Writes what crosses the sensor line as readable text: one time-stamped line per frame,
// bytes outside printable ASCII shown as <0x13>. Lives in the main thread.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QIODevice;

class TraceWriter : public QObject
{
    Q_OBJECT
public:
    // `verbose` adds what the emulator sends to what it receives.
    TraceWriter(QIODevice* out, bool verbose, QObject* parent = nullptr);

    static QString render(const QByteArray& bytes);
    // Local time of day with milliseconds.
    static QString timeStamp(qint64 msSinceEpoch);
    // "<stamp> <arrow> <rendering>" and, when there is one, "   (<note>)".
    static QString traceLine(qint64 msSinceEpoch, const char* arrow, const QByteArray& bytes,
                             const QString& note);

public slots:
    void slotReceived(const QByteArray& bytes, const QString& note);
    void slotSent(const QByteArray& bytes, const QString& note);
    // A line of its own ("# ..." for messages of the emulator itself).
    void slotMessage(const QString& text);

private:
    void writeLine(const QString& line);

    QIODevice* m_out;
    bool m_verbose;
};
