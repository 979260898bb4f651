// Waits for edges on the registered input lines and reports each one by name. Runs its own
// thread and only emits; registering is done from the owning thread, with the waiting thread
// stopped meanwhile.
#pragma once

#include "gpio.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QThread>
#include <atomic>

class GpioInterrupt : public QThread
{
    Q_OBJECT
public:
    explicit GpioInterrupt(QObject* parent = nullptr);
    ~GpioInterrupt() override;

    void registerInterrupt(const GPIO& gpio);
    void unRegisterInterrupt(const GPIO& gpio);

signals:
    void emitInterrupt(QString name);

protected:
    void run() override;

private:
    void stopWaiting();
    void startWaiting();

    // Platform part: descriptors of the value files, the edge notifications and the wake-up.
    void openNotifiers();
    void closeNotifiers();
    int openValue(const QString& name, int* watch);
    void closeValue(int valueFd, int watch);
    void wake();
    void handleUrgent(int index);
    void handleRewrites();
    QByteArray readValue(int index) const;

    QList<int> fd;
    QStringList registerdInterrupts;
    // Per registered line: its watch on the edge notifier, and the level last seen.
    QList<int> m_watches;
    QList<QByteArray> m_levels;
    int m_notifyFd = -1;
    int m_wakeFd = -1;
    std::atomic<bool> m_stop{false};
};
