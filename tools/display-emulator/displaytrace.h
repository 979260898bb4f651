// The emulator's output: one line per datagram line received or sent, with time stamp,
// direction, tag parameters and sentence, as text for people and grep or as one JSON object
// per line. Also the splitting of a datagram into the lines it shows.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QIODevice;

// Lives in the main thread.
class DisplayTrace : public QObject
{
    Q_OBJECT
public:
    struct Entry
    {
        qint64 ms = 0;
        bool sent = false;
        QString tags;     // tag parameters without their checksum; "-" when there are none
        QString sentence; // without CR LF; bytes outside printable ASCII as <0xhh>
        QString note;
    };

    DisplayTrace(QIODevice* out, bool json, QObject* parent = nullptr);

    // The lines of a text datagram's body (after the 6-byte header), cut where the unit's
    // parser cuts them: at each CR LF that is not at the very start. `rest` gets what
    // follows the last complete line.
    static QList<QByteArray> splitLines(const QByteArray& body, QByteArray* rest);
    // Tag parameters and sentence of one line, for showing.
    static Entry describe(const QByteArray& line);
    static QString render(const QByteArray& bytes);
    static QString timeStamp(qint64 msSinceEpoch);

    // "<tags> <sentence>": what `expect` matches.
    static QString matchText(const Entry& entry);
    static QString textLine(const Entry& entry);
    static QString jsonLine(const Entry& entry);
    static QString jsonMessage(qint64 ms, const QString& text);

public slots:
    void slotEntry(const DisplayTrace::Entry& entry);
    // The emulator's own messages: "# text", or a JSON object with "message".
    void slotMessage(const QString& text);

private:
    void writeLine(const QString& line);

    QIODevice* m_out;
    bool m_json;
};

Q_DECLARE_METATYPE(DisplayTrace::Entry)
