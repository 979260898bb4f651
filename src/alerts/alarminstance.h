// One of the unit's five alerts: whether its condition is present, whether it waits for an
// acknowledgement, was handed over or silenced, its revision counter and the time of its last
// change; a silenced alert comes back after the escalation time.
#pragma once

#include "alarmtypes.h"

#include <QObject>
#include <QString>
#include <functional>

class UnitTimer;

// Lives in the main thread; its escalation timer is a driven timer of that thread.
class AlarmInstance : public QObject
{
    Q_OBJECT
public:
    // The escalation time in minutes and the UTC time stamp of a change, asked for at each use.
    struct Environment
    {
        std::function<int()> escalationMinutes;
        std::function<QString()> timeStamp;
    };

    explicit AlarmInstance(AlarmSource source = UNKNOWN_SOURCE, QObject* parent = nullptr);
    ~AlarmInstance() override;

    void setEnvironment(Environment environment);

    void setActive();
    void setAcknowledged();
    void setResponsabilityTransfered();
    void setRectified();
    // Starts the escalation time; an alert still silenced when it ends waits for an
    // acknowledgement again.
    void setSilenced();
    void reset();

    bool isActive() const { return bAlarmActive; }
    bool waitsOnAck() const { return bAlarmWaitsOnACK; }
    bool isResponsibilityTransferred() const { return bResponsibilityTransfer; }
    bool isSilenced() const { return bSilence; }
    int revisionCounter() const { return nRevisionCounter; }
    int escalationCounter() const { return nExcalationCounter; }
    int silencedTimeCounter() const { return nSilencedTimeCounter; }
    AlarmSource source() const { return alarmSource; }
    QString timeStamp() const { return stateChangedTimeStample; }
    bool escalationPending() const;

    SystemAlarmType systemAlarmType = SYS_NOT_ALARM;

signals:
    void sigAlertStateChanged(AlarmSource source);

public slots:
    void slotEscalationTimeout();

private:
    // Every operation: clears the counters, and (most) stamp the change and advance the revision.
    void changed(bool stamp);
    void stopEscalation();

    bool bAlarmActive = false;
    bool bAlarmWaitsOnACK = false;
    bool bResponsibilityTransfer = false;
    bool bSilence = false;
    int nSilencedTimeCounter = 0;
    int nRevisionCounter = 1;
    int nExcalationCounter = 0;
    AlarmSource alarmSource;
    QString stateChangedTimeStample;
    Environment m_environment;
    UnitTimer* m_escalation = nullptr;
};
