/*
 * Turns a script text into timed Steps and runs them against Clock::nowMs. load parses every line,
 * checks each command through EmulatorCommands::check, and keeps the steps, sorted by time, only
 * when no line failed. start sets time zero and at once runs whatever is already due. After that
 * slotPoll, driven by the timer or called by hand, executes every step whose time has come, in
 * order, reports each one through sigStepDone and stops at a quit.
 */
#include "emulatorscript.h"

#include "clock.h"
#include "emulatorcommands.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>

EmulatorScript::EmulatorScript(EmulatorCommands* commands, QObject* parent)
    : QObject(parent), m_commands(commands), m_timer(new QTimer(this))
{
    m_timer->setInterval(POLL_MS);
    connect(m_timer, &QTimer::timeout, this, &EmulatorScript::slotPoll);
}

bool EmulatorScript::load(const QString& text, QStringList* errors)
{
    // Captures the seconds word and the rest of the line as the command.
    static const QRegularExpression timed(QStringLiteral("^at\\s+(\\S+)\\s+(.*)$"));
    QList<Step> steps;
    QStringList problems;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int k = 0; k < lines.size(); ++k) {
        const QString line = lines[k].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        qint64 atMs = 0;
        QString command = line;
        // A line is timed only when its first word is exactly "at"; "attack" stays an ordinary
        // command and fails the check.
        if (line == QLatin1String("at") || line.startsWith(QLatin1String("at "))) {
            const QRegularExpressionMatch m = timed.match(line);
            bool ok = false;
            const double seconds = m.hasMatch() ? m.captured(1).toDouble(&ok) : 0.0;
            // Example: "at 2.5 set stw 3" gives 2500 ms. Negative values, non-numbers, NaN and
            // anything over 864000 seconds are refused.
            if (!ok || !(seconds >= 0 && seconds <= 864000)) {
                problems << QStringLiteral("line %1: expected 'at SECONDS COMMAND' with 0 to 864000 seconds")
                                .arg(k + 1);
                continue;
            }
            atMs = std::llround(seconds * 1000);
            command = m.captured(2);
        }
        const EmulatorCommands::Result checked = m_commands->check(command);
        if (!checked.ok) {
            problems << QStringLiteral("line %1: %2").arg(k + 1).arg(checked.message);
            continue;
        }
        // Line numbers are 1-based and count every line of the text, blank and comment lines
        // included.
        steps.append(Step{atMs, command, k + 1});
    }
    // errors is written even on success, then as an empty list.
    if (errors != nullptr)
        *errors = problems;
    if (!problems.isEmpty())
        return false;
    // Steps at the same time keep the order they were written in.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const Step& a, const Step& b) { return a.atMs < b.atMs; });
    m_steps = steps;
    m_next = 0;
    return true;
}

bool EmulatorScript::loadFile(const QString& path, QStringList* errors)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (errors != nullptr)
            *errors = QStringList{QStringLiteral("%1: %2").arg(path, file.errorString())};
        return false;
    }
    return load(QString::fromUtf8(file.readAll()), errors);
}

void EmulatorScript::start(bool withTimer)
{
    m_startMs = Clock::nowMs();
    m_next = 0;
    if (withTimer && !m_steps.isEmpty())
        m_timer->start();
    // Steps at time 0 run before start returns, even when there is no timer.
    slotPoll();
}

void EmulatorScript::slotPoll()
{
    // Nothing runs until start has set time zero.
    if (m_startMs < 0)
        return;
    const qint64 elapsed = Clock::nowMs() - m_startMs;
    while (m_next < m_steps.size() && m_steps[m_next].atMs <= elapsed) {
        const Step step = m_steps[m_next++];
        const EmulatorCommands::Result result = m_commands->execute(step.command);
        emit sigStepDone(step.lineNumber, step.command, result.ok, result.message);
        // Steps after a quit are left unrun, so finished() stays false.
        if (result.quit) {
            m_timer->stop();
            emit sigQuit();
            return;
        }
    }
    if (finished())
        m_timer->stop();
}
