/*
 * Holds one int for the record mechanism; getValue and setValue store it without any check.
 */
#include "intwrapper.h"

IntWrapper::IntWrapper(int value, QObject* parent) : SetupRecord(parent), m_value(value) {}

int IntWrapper::getValue() const
{
    return m_value;
}

void IntWrapper::setValue(int value)
{
    m_value = value;
}
