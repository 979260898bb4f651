/*
 * Copying for a QObject-derived value type, which QObject itself forbids: the base starts without
 * a parent and only the six stored fields are copied, so the object name and parent are not
 * carried over.
 */
#include "singlepointrecommendedangles_s.h"

SinglePointRecommendedAngles_s::SinglePointRecommendedAngles_s(const SinglePointRecommendedAngles_s& other)
    : QObject(nullptr)
{
    *this = other;
}

SinglePointRecommendedAngles_s&
SinglePointRecommendedAngles_s::operator=(const SinglePointRecommendedAngles_s& other)
{
    m_pointValid = other.m_pointValid;
    m_pointNumber = other.m_pointNumber;
    m_SOGecommendedAngle = other.m_SOGecommendedAngle;
    m_SOGangleValid = other.m_SOGangleValid;
    m_STWecommendedAngle = other.m_STWecommendedAngle;
    m_STWangleValid = other.m_STWangleValid;
    return *this;
}
