#include "boolwrapper.h"

BoolWrapper::BoolWrapper(bool value, QObject* parent) : QObject(parent), m_value(value) {}

BoolWrapper::BoolWrapper(const BoolWrapper& other) : QObject(nullptr), m_value(other.m_value) {}

BoolWrapper& BoolWrapper::operator=(const BoolWrapper& other)
{
    m_value = other.m_value;
    return *this;
}

bool BoolWrapper::getValue() const
{
    return m_value;
}

void BoolWrapper::setValue(bool value)
{
    m_value = value;
}
