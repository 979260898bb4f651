/*
 * Runs parsed display commands in order against the emulator: load or append fill m_steps, and
 * slotPoll works through them from m_next. slotPoll is driven by start, by append, by a 20 ms
 * timer while a step waits, and by a queued connection to the emulator's sigLineReceived. `wait`
 * and `expect` keep their deadline in m_deadlineMs across polls, and `expect` reads received lines
 * from m_cursor, which start sets to the emulator's current count. Each finished step advances
 * m_next and reports through sigStepDone, or through sigFailed when a failure stops the run.
 */
#include "displayscript.h"

#include "clock.h"
#include "displayemulator.h"

#include <QFile>
#include <QTimer>

// The timer is created idle; slotPoll starts it only while a step waits and start was given
// withTimer.
DisplayScript::DisplayScript(DisplayEmulator* emulator, bool stopOnFailure, QObject* parent)
    : QObject(parent), m_emulator(emulator), m_stopOnFailure(stopOnFailure), m_timer(new QTimer(this))
{
    m_timer->setInterval(POLL_MS);
    connect(m_timer, &QTimer::timeout, this, &DisplayScript::slotPoll);
    // Queued: a line that satisfies an `expect` is looked at once the emulator has finished
    // with its datagram (acknowledged it), not in the middle.
    connect(m_emulator, &DisplayEmulator::sigLineReceived, this, &DisplayScript::slotPoll,
            Qt::QueuedConnection);
}

// Every line is parsed before any is kept. Lines of Kind::Nothing become no step but still count,
// so step line numbers stay those of the text. A refused text leaves m_steps and m_next as they
// were.
bool DisplayScript::load(const QString& text, QStringList* errors)
{
    QList<Step> steps;
    QStringList problems;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int k = 0; k < lines.size(); ++k) {
        const DisplayCommand c = DisplayCommand::parse(lines[k]);
        if (!c.ok())
            problems << QStringLiteral("line %1: %2").arg(k + 1).arg(c.error);
        else if (c.kind != DisplayCommand::Kind::Nothing)
            steps.append(Step{c, lines[k].trimmed(), k + 1});
    }
    // Written on success too, so the caller then gets an empty list.
    if (errors != nullptr)
        *errors = problems;
    if (!problems.isEmpty())
        return false;
    m_steps = steps;
    m_next = 0;
    return true;
}

bool DisplayScript::loadFile(const QString& path, QStringList* errors)
{
    QFile file(path);
    // Text mode turns CR LF into LF while reading, so load's split on '\n' also serves files with
    // CR LF endings.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (errors != nullptr)
            *errors = QStringList{QStringLiteral("%1: %2").arg(path, file.errorString())};
        return false;
    }
    return load(QString::fromUtf8(file.readAll()), errors);
}

// An empty result means the line was taken or ignored. Polling at once runs the line straight
// away, unless an earlier `wait` or `expect` is still holding the queue.
QString DisplayScript::append(const QString& line, int lineNumber)
{
    const DisplayCommand c = DisplayCommand::parse(line);
    if (!c.ok())
        return c.error;
    if (c.kind == DisplayCommand::Kind::Nothing)
        return QString();
    m_steps.append(Step{c, line.trimmed(), lineNumber});
    slotPoll();
    return QString();
}

void DisplayScript::start(bool withTimer)
{
    m_withTimer = withTimer;
    m_started = true;
    // Lines received before start are never matched by any `expect`.
    m_cursor = m_emulator->receivedCount();
    slotPoll();
}

void DisplayScript::slotPoll()
{
    // A step's own work (a send) never runs the event loop, but a queued poll could still
    // meet a poll that is under way through a slot connected directly.
    if (!m_started || m_stopped || m_inPoll)
        return;
    m_inPoll = true;
    bool waiting = false;
    while (!m_stopped && m_next < m_steps.size()) {
        const Step step = m_steps[m_next];
        // Taken per step, so a `wait` that follows a slow send counts from when it is reached.
        const qint64 now = Clock::nowMs();
        using Kind = DisplayCommand::Kind;
        if (step.command.kind == Kind::Wait) {
            if (!runWait(step, now)) {
                waiting = true;
                break;
            }
            finishStep(step, true, QString());
        } else if (step.command.kind == Kind::Expect) {
            bool matched = false;
            QString message;
            if (!runExpect(step, now, &matched, &message)) {
                waiting = true;
                break;
            }
            finishStep(step, matched, message);
        } else if (step.command.kind == Kind::Quit) {
            ++m_next;
            m_stopped = true;
            emit sigStepDone(step.lineNumber, step.text, true, QString());
            emit sigQuit();
        } else {
            // Every other command runs to completion inside execute; its Result decides success.
            const DisplayEmulator::Result r = m_emulator->execute(step.command);
            finishStep(step, r.ok, r.message);
        }
    }
    // Done lines go: a console fed for hours keeps only what is still to run.
    if (m_next >= m_steps.size()) {
        m_steps.clear();
        m_next = 0;
    }
    // Without the timer, a waiting step moves on only when slotPoll is called again, by hand or by
    // a received line.
    if (waiting && m_withTimer && !m_timer->isActive())
        m_timer->start();
    else if (!waiting)
        m_timer->stop();
    m_inPoll = false;
}

// The deadline is fixed on the first poll of the step. For example, `wait` of 1500 ms first polled
// at 10000 gives a deadline of 11500; polls before then return false, and the first poll at or
// after it clears the deadline and finishes the step.
bool DisplayScript::runWait(const Step& step, qint64 now)
{
    if (m_deadlineMs < 0)
        m_deadlineMs = now + step.command.ms;
    if (now < m_deadlineMs)
        return false;
    m_deadlineMs = -1;
    return true;
}

// The regular expression is built once, on the step's first poll. Lines are checked before the
// deadline, so a line already received when the time runs out still matches.
bool DisplayScript::runExpect(const Step& step, qint64 now, bool* matched, QString* message)
{
    if (m_deadlineMs < 0) {
        m_deadlineMs = now + step.command.ms;
        m_expect = QRegularExpression(step.command.pattern);
    }
    // Lines forgotten before they were looked at cannot match any more.
    m_cursor = qMax(m_cursor, m_emulator->firstKept());
    for (; m_cursor < m_emulator->receivedCount(); ++m_cursor) {
        const QString line = m_emulator->receivedLine(m_cursor);
        if (m_expect.match(line).hasMatch()) {
            // Moving past the matched line keeps a following `expect` from matching the same line
            // again.
            ++m_cursor;
            m_deadlineMs = -1;
            *matched = true;
            *message = QString();
            return true;
        }
    }
    if (now < m_deadlineMs)
        return false;
    m_deadlineMs = -1;
    *matched = false;
    *message = QStringLiteral("expect timed out after %1 s: %2")
                   .arg(double(step.command.ms) / 1000.0)
                   .arg(step.command.pattern);
    return true;
}

void DisplayScript::finishStep(const Step& step, bool ok, const QString& message)
{
    // Advanced before any signal, so a slot that asks finished() sees this step as done. A failure
    // that stops the run emits sigFailed only, not sigStepDone.
    ++m_next;
    if (!ok && m_stopOnFailure) {
        m_stopped = true;
        m_failed = true;
        emit sigFailed(step.lineNumber, step.text, message);
        return;
    }
    emit sigStepDone(step.lineNumber, step.text, ok, message);
}
