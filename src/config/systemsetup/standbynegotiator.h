// A standby change proposed by another system (command 99): held for ten seconds, so that a
// plain standby command arriving meanwhile settles the matter instead, then handed back to the
// system setup to be carried out.
#pragma once

#include "unittimer.h"

#include <QObject>

// Lives in the main thread with the system setup; its timer is a timer of that loop.
class StandbyNegotiator : public QObject
{
    Q_OBJECT
public:
    static constexpr int NegotiationDelayMs = 10000;

    explicit StandbyNegotiator(QObject* parent = nullptr);

    // Holds the proposed state and starts the wait (again, when one is pending).
    void request(bool standby);
    // Drops a pending negotiation: a standby command decided it.
    void cancel();

    bool isRequested() const { return negotiation_requested; }
    bool getStandbyValue() const { return tmp_standby_value; }
    // The parameter count the pending change is carried out with.
    int getMsgLength() const { return tmp_standby_msg_length; }

signals:
    // The wait ended with the negotiation still pending.
    void sigNegotiationDue();

private:
    void slotTimeout();

    bool tmp_standby_value = false;
    int tmp_standby_msg_length = 1;
    bool negotiation_requested = false;
    UnitTimer negotiationTimer;
};
