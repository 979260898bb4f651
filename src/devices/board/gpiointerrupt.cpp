/*
 * Keeps parallel per-line lists (names, value descriptors, watches, last levels) that the waiting
 * thread reads, so each change stops that thread first and restarts it afterwards. Registering
 * ignores outputs and names that are already registered.
 */
#include "gpiointerrupt.h"

GpioInterrupt::GpioInterrupt(QObject* parent) : QThread(parent)
{
    openNotifiers();
}

GpioInterrupt::~GpioInterrupt()
{
    stopWaiting();
    for (int i = 0; i < fd.size(); ++i)
        closeValue(fd[i], m_watches[i]);
    closeNotifiers();
}

void GpioInterrupt::registerInterrupt(const GPIO& gpio)
{
    if (gpio.getDirection() != GPIO_INPUT || registerdInterrupts.contains(gpio.getGpioName()))
        return;
    stopWaiting();
    int watch = -1;
    const int valueFd = openValue(gpio.getGpioName(), &watch);
    registerdInterrupts.append(gpio.getGpioName());
    fd.append(valueFd);
    m_watches.append(watch);
    m_levels.append(QByteArray());
    // The level read now is the baseline that a later rewrite is compared against to decide
    // whether it was an edge.
    m_levels.last() = readValue(int(fd.size() - 1));
    startWaiting();
}

void GpioInterrupt::unRegisterInterrupt(const GPIO& gpio)
{
    if (gpio.getDirection() != GPIO_INPUT)
        return;
    stopWaiting();
    // Walks backwards so that removeAt keeps the indexes still to be checked valid.
    for (qsizetype i = registerdInterrupts.size() - 1; i >= 0; --i) {
        if (registerdInterrupts[i] != gpio.getGpioName())
            continue;
        closeValue(fd[i], m_watches[i]);
        registerdInterrupts.removeAt(i);
        fd.removeAt(i);
        m_watches.removeAt(i);
        m_levels.removeAt(i);
    }
    startWaiting();
}

void GpioInterrupt::stopWaiting()
{
    if (!isRunning())
        return;
    m_stop.store(true);
    wake();
    wait();
}

void GpioInterrupt::startWaiting()
{
    m_stop.store(false);
    start();
}
