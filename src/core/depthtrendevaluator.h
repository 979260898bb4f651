// Decides when the sensor should change between its deep-water ("HIGH") and shallow-water
// ("LOW") ping settings, from the last ten depths of each beam.
#pragma once

#include <QList>
#include <QString>
#include <cmath>
#include <numbers>

// Owned by the sensor handler in the main thread.
class depthTrendEvaluator
{
public:
    // Slant depths: 40 m and 5 m vertical seen along a 30 degree beam.
    const float SWITCH_TRESHOLD = static_cast<float>(40.0 / std::cos(std::numbers::pi / 6.0));
    const float SWITCH_HYSTERESIS = static_cast<float>(5.0 / std::cos(std::numbers::pi / 6.0));
    const int ALLOWED_NOK_COUNT = 3;
    const int HIGH_TO_LOW_SWITCHING_COUNT = 60;
    const int LOW_TO_HIGH_SWITCHING_COUNT = 5;
    const float ALLOWED_DEVIATION = 2.0f;
    static constexpr int ListLength = 10;

    // One sensor data sentence's forward and side slant depths (metres).
    void addToDepthLists(float fwd, float side);
    bool switchToLowDepthMode() const;
    bool switchToHighDepthMode() const;
    // The mode the sensor now runs in, "HIGH" or "LOW"; it answers any request for it.
    void setMode(const QString& mode)
    {
        m_mode = mode;
        m_switchToMode = mode;
    }
    QString getMode() const { return m_mode; }
    bool isDepthLost() const { return m_depthLost; }
    void setMIN_LEGAL_VALUE(float value) { MIN_LEGAL_VALUE = value; }
    float getMIN_LEGAL_VALUE() const { return MIN_LEGAL_VALUE; }
    void setMAX_LEGAL_VALUE(float value) { MAX_LEGAL_VALUE = value; }
    float getMAX_LEGAL_VALUE() const { return MAX_LEGAL_VALUE; }

private:
    // One beam's last depths and the counts over them.
    struct Beam
    {
        QList<float> depths;
        QList<bool> illegal; // parallel to depths, as judged when the depth came
        int nokCount = 0;
        int monotonicIncreasingCount = 0;
        int monotonicDecreasingCount = 0;
    };
    void addToBeam(Beam& beam, float depth);
    bool isIllegal(float depth) const;

    float MAX_LEGAL_VALUE = 174.0f;
    float MIN_LEGAL_VALUE = 2.6f;
    Beam m_fwd;
    Beam m_side;
    bool m_depthLost = false;
    int m_lowToHigCount = 0;
    int m_highToLowCount = 0;
    QString m_mode = QStringLiteral("HIGH");
    // Nothing is requested until the counters say so.
    QString m_switchToMode = QStringLiteral("HIGH");
};
