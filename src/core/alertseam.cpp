/*
 * Keeps the set of raised system alert ids, so a raise is logged and signalled only the first time
 * and an end only when that id was raised. The speed checks and endAllSpeedAlerts have empty
 * bodies here, so calls to them change nothing.
 */
#include "alertseam.h"

#include "logger.h"

AlertSeam::AlertSeam(QObject* parent) : QObject(parent) {}

AlertSeam::~AlertSeam() = default;

void AlertSeam::raiseSystemAlert(int id)
{
    if (m_raised.contains(id))
        return;
    m_raised.insert(id);
    Logger::instance()->append(QStringLiteral("System alert %1 raised").arg(id), LOG_WARNING);
    emit sigSystemAlertRaised(id);
}

void AlertSeam::endSystemAlert(int id)
{
    // QSet::remove returns false for an id not in the set, so a second end for the same id is
    // silent.
    if (!m_raised.remove(id))
        return;
    Logger::instance()->append(QStringLiteral("System alert %1 ended").arg(id), LOG_INFO);
    emit sigSystemAlertEnded(id);
}

void AlertSeam::endAllSpeedAlerts() {}

// The limits live with the alert manager; without it there is nothing to compare against.
void AlertSeam::checkLowSpeed(float, bool) {}

void AlertSeam::checkHighSpeed(float, bool) {}

void AlertSeam::checkSpeedWarnWater(float) {}
