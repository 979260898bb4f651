/*
 * Paces sentences with a model of the wire: m_lineFreeAt is the clock time at which the bytes
 * already written will have left, and each byte costs m_msPerByte. enqueue makes room under the
 * one-second budget, inserts the sentence after all items of equal or higher priority, then pumps.
 * pump writes while less than LeadMs is on the wire, and schedule arms the single-shot timer for
 * the moment the wire has drained back to LeadMs.
 */
#include "outputqueue.h"

#include "clock.h"
#include "logger.h"

#include <algorithm>
#include <cmath>

namespace {

bool isOneOf(const QString& type, std::initializer_list<const char*> types)
{
    return std::any_of(types.begin(), types.end(),
                       [&type](const char* t) { return type == QLatin1String(t); });
}

} // namespace

OutputQueue::OutputQueue(Writer writer, QObject* parent) : QObject(parent), m_writer(std::move(writer))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &UnitTimer::timeout, this, &OutputQueue::pump);
}

// At 4800 baud a byte takes 10000/4800, about 2.083 ms; a zero or negative baud keeps the previous
// rate.
void OutputQueue::setBaud(int baud)
{
    // A UART frame is ten bits a byte: start, eight data, stop.
    if (baud > 0)
        m_msPerByte = 10000.0 / baud;
}

// "$IIVBW,..." gives the address "IIVBW" and the type "VBW"; "$PTRVDLI,..." keeps "PTRVDLI". The
// type is empty for an address shorter than three characters, for a sentence without a comma or
// "*", and for a first byte other than "$" or "!".
QString OutputQueue::typeOf(const QByteArray& sentence)
{
    const qsizetype comma = sentence.indexOf(',');
    const qsizetype end = comma < 0 ? sentence.indexOf('*') : comma;
    if (sentence.size() < 2 || (sentence.at(0) != '$' && sentence.at(0) != '!') || end < 4)
        return QString();
    const QByteArray address = sentence.mid(1, end - 1);
    if (address.startsWith('P'))
        return QString::fromLatin1(address);
    return QString::fromLatin1(address.mid(2));
}

OutputPriority OutputQueue::priorityOf(const QByteArray& sentence)
{
    const QString type = typeOf(sentence);
    // Unknown types, empty and proprietary ones included, fall to the lowest priority.
    if (isOneOf(type, {"ALR", "ALF", "ALC", "ARC", "ACN", "HBT"}))
        return PriorityAlert;
    if (isOneOf(type, {"VBW", "VHW", "DPT"}))
        return PriorityNavigation;
    if (isOneOf(type, {"VLW", "MTW", "CUR", "HDT", "ROT"}))
        return PriorityStandard;
    return PriorityProprietary;
}

double OutputQueue::wireMs() const
{
    // Wire time still owed for bytes already written; zero once m_lineFreeAt has passed.
    return std::max(0.0, m_lineFreeAt - static_cast<double>(Clock::nowMs()));
}

double OutputQueue::queuedMs() const
{
    double ms = 0;
    for (const Item& item : m_items)
        ms += costMs(item.bytes.size());
    return ms;
}

// Rounded up, so a backlog of 1.2 ms reports 2.
qint64 OutputQueue::backlogMs() const
{
    return static_cast<qint64>(std::ceil(wireMs() + queuedMs()));
}

void OutputQueue::drop(const QString& type)
{
    ++m_dropped;
    ++m_droppedByType[type];
    emit sigDropped(type, m_dropped);
    const qint64 now = Clock::nowMs();
    // Logging happens at most once a minute, though every drop is still counted and signalled; 0
    // means nothing has been logged yet.
    if (m_lastDropLog == 0 || now - m_lastDropLog >= DropLogIntervalMs) {
        QStringList perType;
        for (auto it = m_droppedByType.cbegin(); it != m_droppedByType.cend(); ++it)
            perType << it.key() + QLatin1Char(' ') + QString::number(it.value());
        // Sorted so each report lists the types in the same order whatever the hash order.
        perType.sort();
        Logger::instance()->append(
            QStringLiteral("Output overrun on %1, sentences dropped: %2 (%3 since last report; %4)")
                .arg(m_name)
                .arg(m_dropped)
                .arg(m_dropped - m_droppedAtLastLog)
                .arg(perType.join(QStringLiteral(", "))),
            LOG_WARNING);
        m_lastDropLog = now;
        m_droppedAtLastLog = m_dropped;
    }
}

bool OutputQueue::enqueue(const QByteArray& sentence, OutputPriority priority)
{
    if (sentence.isEmpty())
        return false;
    Item item{sentence, priority, typeOf(sentence)};
    const double budget = BudgetMs;
    // At 4800 baud a 40-byte sentence costs about 83.33 ms, so exactly twelve fill the budget; the
    // slack below keeps the twelfth from failing on rounding.
    const double cost = costMs(sentence.size());
    // A hair of slack, so a second that holds exactly n sentences is not lost to rounding.
    auto fits = [&] { return wireMs() + queuedMs() + cost <= budget + 0.001; };

    // At most one same-type sentence is removed, and only on the first check.
    if (!fits()) {
        // 1. A waiting sentence of the same type is superseded by this fresher one.
        const auto same = std::find_if(m_items.begin(), m_items.end(),
                                       [&item](const Item& queued) { return queued.type == item.type; });
        if (same != m_items.end()) {
            drop(same->type);
            m_items.erase(same);
        }
    }
    while (!fits()) {
        // 2. The least important waiting sentence, oldest first, if less important than this one.
        auto victim = m_items.end();
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            // A larger priority number means less important. Using ">" against the victim keeps
            // the first found among equals, which is the oldest, since equal priorities sit in
            // arrival order.
            if (it->priority > item.priority && (victim == m_items.end() || it->priority > victim->priority))
                victim = it;
        }
        if (victim == m_items.end()) {
            // 3. Nothing less important waits: this one goes.
            drop(item.type);
            return false;
        }
        drop(victim->type);
        m_items.erase(victim);
    }
    // Inserted before the first less important item, so equal priorities keep their arrival order.
    const auto at = std::find_if(m_items.begin(), m_items.end(),
                                 [&item](const Item& queued) { return queued.priority > item.priority; });
    m_items.insert(at, item);
    m_maxBacklogMs = std::max(m_maxBacklogMs, backlogMs());
    pump();
    return true;
}

void OutputQueue::pump()
{
    // A single sentence may push wireMs past LeadMs; the loop then stops.
    while (!m_items.isEmpty() && wireMs() < LeadMs) {
        const Item item = m_items.takeFirst();
        const qint64 written = m_writer(item.bytes);
        // A writer that takes nothing counts as a drop and does not advance the wire; any positive
        // count is treated as the whole sentence.
        if (written <= 0) {
            drop(item.type);
            continue;
        }
        // Starts from now when the line has gone idle, so idle time is never credited to later
        // sentences.
        m_lineFreeAt =
            std::max(m_lineFreeAt, static_cast<double>(Clock::nowMs())) + costMs(item.bytes.size());
    }
    schedule();
}

void OutputQueue::schedule()
{
    if (m_items.isEmpty()) {
        m_timer.stop();
        return;
    }
    // Wakes once the wire has drained to LeadMs, plus 1 ms: a wireMs of 350 gives 151 ms, and the
    // wait is at least 1 ms.
    const int due = static_cast<int>(std::ceil(wireMs() - LeadMs)) + 1;
    m_timer.start(std::max(1, due));
}

void OutputQueue::clear()
{
    m_items.clear();
    m_timer.stop();
    // Forgetting the wire lets a new rate start from an idle line; the maximum, the counts and the
    // drop log remain.
    m_lineFreeAt = 0;
}
