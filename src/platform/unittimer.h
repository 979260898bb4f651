// The unit's timer: a QTimer while the clock runs on system time, and a timer fired by
// Clock::advanceMs while the clock is fixed, so tests step through seconds instead of waiting.
// A timer lives in the thread that created it; a driven timer of another thread is fired by a
// queued call in that thread.
#pragma once

#include <QObject>
#include <QTimer>

class UnitTimer : public QObject
{
    Q_OBJECT
public:
    explicit UnitTimer(QObject* parent = nullptr);
    ~UnitTimer() override;

    void setInterval(int ms);
    int interval() const { return m_interval; }
    void setSingleShot(bool singleShot);
    bool isSingleShot() const { return m_singleShot; }
    bool isActive() const;
    // Milliseconds until the next timeout, -1 when stopped.
    int remainingTime() const;

    // One timeout after ms, then the timer deletes itself; the returned pointer may be used to
    // stop it (and is owned by context).
    template <typename Obj, typename Slot> static UnitTimer* singleShot(int ms, Obj* context, Slot slot)
    {
        auto* timer = new UnitTimer(context);
        timer->setSingleShot(true);
        connect(timer, &UnitTimer::timeout, context, slot);
        connect(timer, &UnitTimer::timeout, timer, &QObject::deleteLater);
        timer->start(ms);
        return timer;
    }

    // Fires the driven timers of the calling thread that fall due while the clock moves on by
    // ms, each at its own time, in order; called by Clock::advanceMs.
    static void advanceDriven(qint64 ms);
    // The earliest time a driven timer falls due, -1 when none is active; a test steps the
    // clock to it to see each timeout's output at its own time.
    static qint64 nextDrivenDeadline();

public slots:
    void start();
    void start(int ms);
    void stop();

signals:
    void timeout();

private:
    bool takeDue(quint64 generation);
    void onRealTimeout();

    QTimer m_real;
    int m_interval = 0;
    bool m_singleShot = false;
    bool m_driven = false;
    bool m_drivenActive = false;
    qint64 m_deadline = 0;
    quint64 m_sequence = 0;
    quint64 m_generation = 0;
};
