// Runs display commands one after the other: a script checked whole before it starts, or
// lines typed on the console. `wait` and `expect` hold the following lines back, so a
// script reads as a test: do this, expect that.
#pragma once

#include "displaycommand.h"

#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

class DisplayEmulator;
class QTimer;

// Lives in the main thread.
class DisplayScript : public QObject
{
    Q_OBJECT
public:
    struct Step
    {
        DisplayCommand command;
        QString text;
        int lineNumber;
    };

    static constexpr int POLL_MS = 20;

    // With `stopOnFailure` (scripts) the first failed step, an `expect` that times out
    // among them, ends the run with sigFailed; otherwise a failure is reported and the next
    // line runs (the console).
    DisplayScript(DisplayEmulator* emulator, bool stopOnFailure, QObject* parent = nullptr);

    // False, with one "line N: reason" per bad line, when any line is wrong; nothing of a
    // refused script is kept.
    bool load(const QString& text, QStringList* errors);
    bool loadFile(const QString& path, QStringList* errors);
    // One more line at the end (the console); the reason when it is refused.
    QString append(const QString& line, int lineNumber);
    const QList<Step>& steps() const { return m_steps; }

    // `expect` sees what is received from now on. With `withTimer` a timer polls while a
    // step waits; otherwise slotPoll is called by hand.
    void start(bool withTimer = true);
    bool finished() const { return m_stopped || m_next >= m_steps.size(); }
    bool failed() const { return m_failed; }

public slots:
    // Runs steps until one has to wait, or none is left.
    void slotPoll();

signals:
    void sigStepDone(int lineNumber, const QString& text, bool ok, const QString& message);
    void sigFailed(int lineNumber, const QString& text, const QString& reason);
    void sigQuit();

private:
    // The step's outcome: done (true) or still waiting (false).
    bool runWait(const Step& step, qint64 now);
    bool runExpect(const Step& step, qint64 now, bool* matched, QString* message);
    void finishStep(const Step& step, bool ok, const QString& message);

    DisplayEmulator* m_emulator;
    bool m_stopOnFailure;
    QTimer* m_timer;
    bool m_withTimer = true;
    QList<Step> m_steps;
    qsizetype m_next = 0;
    bool m_started = false;
    bool m_stopped = false;
    bool m_failed = false;
    bool m_inPoll = false;
    qint64 m_deadlineMs = -1; // of the waiting step
    QRegularExpression m_expect;
    qint64 m_cursor = 0; // the first received line `expect` has not looked at
};
