/*
 * Holds a proposed standby state on a single-shot ten-second timer and signals when the wait ends
 * with the proposal still pending.
 */
#include "standbynegotiator.h"

StandbyNegotiator::StandbyNegotiator(QObject* parent) : QObject(parent), negotiationTimer(this)
{
    negotiationTimer.setSingleShot(true);
    negotiationTimer.setInterval(NegotiationDelayMs);
    connect(&negotiationTimer, &UnitTimer::timeout, this, &StandbyNegotiator::slotTimeout);
}

void StandbyNegotiator::request(bool standby)
{
    // The stored message length is always 1, whatever the proposing sentence carried.
    tmp_standby_value = standby;
    tmp_standby_msg_length = 1;
    negotiation_requested = true;
    negotiationTimer.start();
}

void StandbyNegotiator::cancel()
{
    negotiation_requested = false;
    negotiationTimer.stop();
}

void StandbyNegotiator::slotTimeout()
{
    // cancel() clears the flag, so a timeout that is already on its way emits nothing.
    if (negotiation_requested)
        emit sigNegotiationDue();
}
