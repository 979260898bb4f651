#include "intwrapper.h"

IntWrapper::IntWrapper(int value, QObject* parent) : QObject(parent), m_value(value) {}

IntWrapper::IntWrapper(const IntWrapper& other) : QObject(nullptr), m_value(other.m_value) {}

IntWrapper& IntWrapper::operator=(const IntWrapper& other)
{
    m_value = other.m_value;
    return *this;
}

int IntWrapper::getValue() const
{
    return m_value;
}

void IntWrapper::setValue(int value)
{
    m_value = value;
}
