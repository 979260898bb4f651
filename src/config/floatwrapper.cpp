/*
 * Plain get and set of the single stored float, with no checking.
 */
#include "floatwrapper.h"

FloatWrapper::FloatWrapper(float value, QObject* parent) : SetupRecord(parent), m_value(value) {}

float FloatWrapper::getValue() const
{
    return m_value;
}

void FloatWrapper::setValue(float value)
{
    m_value = value;
}
