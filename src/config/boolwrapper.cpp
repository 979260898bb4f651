/*
 * Plain accessors for the single flag, with no check and no signal.
 */
#include "boolwrapper.h"

BoolWrapper::BoolWrapper(bool value, QObject* parent) : SetupRecord(parent), m_value(value) {}

bool BoolWrapper::getValue() const
{
    return m_value;
}

void BoolWrapper::setValue(bool value)
{
    m_value = value;
}
