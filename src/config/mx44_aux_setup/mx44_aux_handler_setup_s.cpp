/*
 * Copy construction goes through assignment, which copies both speed-pulse settings and leaves the
 * object name alone.
 */
#include "mx44_aux_handler_setup_s.h"

MX44_Aux_Handler_Setup_S::MX44_Aux_Handler_Setup_S(const MX44_Aux_Handler_Setup_S& other) : QObject(nullptr)
{
    *this = other;
}

MX44_Aux_Handler_Setup_S& MX44_Aux_Handler_Setup_S::operator=(const MX44_Aux_Handler_Setup_S& other)
{
    speedPulseOutputSTW = other.speedPulseOutputSTW;
    pulsesPerMile = other.pulsesPerMile;
    return *this;
}
