// The output of one NMEA channel paced to its baud rate: whole sentences wait here by priority
// and go to the port only as fast as the wire carries them, so an alert never waits behind a
// second of measurements. At most about one second of output waits; beyond that sentences are
// dropped whole, counted per type and logged.
//
// Dropped first, when a new sentence does not fit:
//   1. a queued sentence of the same type: the new one carries the same fields, fresher;
//   2. the least important queued sentence, oldest first (proprietary display sentences, then
//      distance, temperature, current, heading and rate of turn, never before VBW/VHW/DPT),
//      but only one less important than the new one;
//   3. otherwise the new sentence itself.
// Alerts and heartbeats (ALR, ALF, ALC, ARC, ACN, HBT) are never displaced by measurements.
#pragma once

#include "unittimer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

enum OutputPriority
{
    PriorityAlert = 0,
    PriorityNavigation = 1,
    PriorityStandard = 2,
    PriorityProprietary = 3,
};

// Lives in the thread of its port (the main thread).
class OutputQueue : public QObject
{
    Q_OBJECT
public:
    // The most output that may wait, wire included.
    static constexpr int BudgetMs = 1000;
    // How far ahead of the wire the port is fed; the rest waits here, where priority counts.
    static constexpr int LeadMs = 200;
    static constexpr int DropLogIntervalMs = 60000;

    // writer hands bytes to the port and answers how many it took.
    using Writer = std::function<qint64(const QByteArray&)>;
    explicit OutputQueue(Writer writer, QObject* parent = nullptr);

    void setBaud(int baud);
    void setName(const QString& name) { m_name = name; }
    // Queues one whole sentence (CR LF included); false when it was dropped at once.
    bool enqueue(const QByteArray& sentence, OutputPriority priority);
    // The priority of a sentence by its type.
    static OutputPriority priorityOf(const QByteArray& sentence);
    // "VBW", "PTRVDLI" ...: the address without the talker for standard sentences.
    static QString typeOf(const QByteArray& sentence);

    // Output waiting, the wire's share included, in ms; and its largest value seen.
    qint64 backlogMs() const;
    qint64 maxBacklogMs() const { return m_maxBacklogMs; }
    qint64 dropped() const { return m_dropped; }
    const QHash<QString, qint64>& droppedByType() const { return m_droppedByType; }
    int queuedCount() const { return static_cast<int>(m_items.size()); }
    // Forgets what waits (the port closed or changed its rate).
    void clear();

signals:
    void sigDropped(const QString& type, qint64 total);

private slots:
    void pump();

private:
    struct Item
    {
        QByteArray bytes;
        OutputPriority priority;
        QString type;
    };
    double costMs(qsizetype bytes) const { return static_cast<double>(bytes) * m_msPerByte; }
    double wireMs() const;
    double queuedMs() const;
    void drop(const QString& type);
    void schedule();

    Writer m_writer;
    QString m_name;
    QList<Item> m_items; // in sending order: priority, then age
    double m_msPerByte = 10000.0 / 4800.0;
    double m_lineFreeAt = 0;
    qint64 m_maxBacklogMs = 0;
    qint64 m_dropped = 0;
    qint64 m_lastDropLog = 0;
    qint64 m_droppedAtLastLog = 0;
    QHash<QString, qint64> m_droppedByType;
    UnitTimer m_timer;
};
