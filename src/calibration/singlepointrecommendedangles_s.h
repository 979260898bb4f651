// The mounting-angle corrections that the sea tests found for one speed zone, in radians.
// The property names are the keys of "Recommended_angles_config".
#pragma once

#include <QObject>

// A value object; used on the thread of its owner (the main thread).
class SinglePointRecommendedAngles_s : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool m_pointValid READ getPointValid WRITE setPointValid)
    Q_PROPERTY(int m_pointNumber READ getPointNumber WRITE setPointNumber)
    Q_PROPERTY(float m_SOGecommendedAngle READ getSOGRecommendedAngle WRITE setSOGRecommendedAngle)
    Q_PROPERTY(bool m_SOGangleValid READ getSOGangleValid WRITE setSOGangleValid)
    Q_PROPERTY(float m_STWecommendedAngle READ getSTWRecommendedAngle WRITE setSTWRecommendedAngle)
    Q_PROPERTY(bool m_STWangleValid READ getSTWangleValid WRITE setSTWangleValid)

public:
    // Nothing valid: what a zone holds before any sea test.
    explicit SinglePointRecommendedAngles_s(int pointNumber = 0) : m_pointNumber(pointNumber) {}
    // Copies carry the values only: no parent, no object name.
    SinglePointRecommendedAngles_s(const SinglePointRecommendedAngles_s& other);
    SinglePointRecommendedAngles_s& operator=(const SinglePointRecommendedAngles_s& other);

    bool getPointValid() const { return m_pointValid; }
    void setPointValid(bool value) { m_pointValid = value; }
    int getPointNumber() const { return m_pointNumber; }
    void setPointNumber(int value) { m_pointNumber = value; }
    float getSOGRecommendedAngle() const { return m_SOGecommendedAngle; }
    void setSOGRecommendedAngle(float value) { m_SOGecommendedAngle = value; }
    bool getSOGangleValid() const { return m_SOGangleValid; }
    void setSOGangleValid(bool value) { m_SOGangleValid = value; }
    float getSTWRecommendedAngle() const { return m_STWecommendedAngle; }
    void setSTWRecommendedAngle(float value) { m_STWecommendedAngle = value; }
    bool getSTWangleValid() const { return m_STWangleValid; }
    void setSTWangleValid(bool value) { m_STWangleValid = value; }

private:
    bool m_pointValid = false;
    int m_pointNumber = 0;
    float m_SOGecommendedAngle = 0.0f;
    bool m_SOGangleValid = false;
    float m_STWecommendedAngle = 0.0f;
    bool m_STWangleValid = false;
};
