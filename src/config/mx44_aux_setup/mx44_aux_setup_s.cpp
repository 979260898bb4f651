/*
 * Copies an auxiliary pin record: the copy constructor builds the QObject part with no parent,
 * then uses assignment to copy the five stored fields.
 */
#include "mx44_aux_setup_s.h"

MX44_Aux_Setup_S::MX44_Aux_Setup_S(const MX44_Aux_Setup_S& other) : QObject(nullptr)
{
    *this = other;
}

// Copies the five file values one by one, so any field added to the record must also be listed
// here or copies will lose it.
MX44_Aux_Setup_S& MX44_Aux_Setup_S::operator=(const MX44_Aux_Setup_S& other)
{
    auxName = other.auxName;
    functionName = other.functionName;
    pinName = other.pinName;
    pinNumber = other.pinNumber;
    auxDirection = other.auxDirection;
    return *this;
}
