// Turns SIGINT and SIGTERM into a Qt signal, so the emulator ends through its event loop
// and removes its link on the way out. Lives in the main thread; one per process.
#pragma once

#include <QObject>

class QSocketNotifier;

class SignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit SignalWatcher(QObject* parent = nullptr);
    ~SignalWatcher() override;
    bool isActive() const { return m_notifier != nullptr; }

signals:
    void sigTerminate(int signalNumber);

private:
    static void handle(int signalNumber);
    void slotReadable();

    static int s_pipe[2];
    QSocketNotifier* m_notifier = nullptr;
};
