// A timed list of emulator commands ("at 10 set stw 12.5"), checked whole when loaded and
// run against the clock. Lives in the main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class EmulatorCommands;
class QTimer;

class EmulatorScript : public QObject
{
    Q_OBJECT
public:
    struct Step
    {
        qint64 atMs;
        QString command;
        int lineNumber;
    };

    static constexpr int POLL_MS = 50;

    explicit EmulatorScript(EmulatorCommands* commands, QObject* parent = nullptr);

    // False, with one "line N: reason" per bad line, when any line is wrong; nothing
    // of a rejected script is kept.
    bool load(const QString& text, QStringList* errors);
    bool loadFile(const QString& path, QStringList* errors);
    const QList<Step>& steps() const { return m_steps; }

    // Time zero is now; with `withTimer` a timer polls, otherwise slotPoll is called by hand.
    void start(bool withTimer = true);
    bool finished() const { return m_next >= m_steps.size(); }

public slots:
    // Runs every step that is due.
    void slotPoll();

signals:
    void sigStepDone(int lineNumber, const QString& command, bool ok, const QString& message);
    void sigQuit();

private:
    EmulatorCommands* m_commands;
    QTimer* m_timer;
    QList<Step> m_steps;
    qsizetype m_next = 0;
    qint64 m_startMs = -1;
};
