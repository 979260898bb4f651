#include "floatwrapper.h"

FloatWrapper::FloatWrapper(float value, QObject* parent) : QObject(parent), m_value(value) {}

FloatWrapper::FloatWrapper(const FloatWrapper& other) : QObject(nullptr), m_value(other.m_value) {}

FloatWrapper& FloatWrapper::operator=(const FloatWrapper& other)
{
    m_value = other.m_value;
    return *this;
}

float FloatWrapper::getValue() const
{
    return m_value;
}

void FloatWrapper::setValue(float value)
{
    m_value = value;
}
