// Decides from the last samples of the two depth beams whether the bottom is out of reach
// (too many too-deep samples in the window) or too near (the last sample too shallow).
#pragma once

#include <QList>

// Plain value class, used from the thread of its owner.
class BottomLostCheck
{
public:
    // The sensor data model's window; used until the owner sets its own.
    static constexpr int DefaultMaxLenght = 10;

    // A depth that is not a finite number counts as too deep: it shows no bottom.
    void addSample(float depthFwd, float depthAft);
    bool isBottomLost() const { return bottomLost; }
    bool isTooShallow() const { return bottomLostShallow; }
    bool isBottomValid() const { return !bottomLost && !bottomLostShallow; }

    // At least one sample; a shorter window drops the surplus at the next sample.
    void setMaxLenght(int length) { maxLenght = length < 1 ? 1 : length; }
    int getMaxLenght() const { return maxLenght; }
    // Misses in a window that mean the bottom is lost; at least one, since with none even a
    // window of good samples would count as lost.
    void setAllowedNockCount(int count) { allowedNockCount = count < 1 ? 1 : count; }
    int getAllowedNockCount() const { return allowedNockCount; }
    void setMaxRawDepth(float depth) { m_maxRawDepth = depth; }
    void setMinRawDepth(float depth) { m_minRawDepth = depth; }
    float getMaxRawDepth() const { return m_maxRawDepth; }
    float getMinRawDepth() const { return m_minRawDepth; }
    int getOkCount() const { return okCount; }

private:
    bool bottomLost = false;
    bool bottomLostShallow = false;
    QList<bool> samplesValidityList;
    int okCount = 0;
    int maxLenght = DefaultMaxLenght;
    int allowedNockCount = 2;
    float m_maxRawDepth = 174.0f;
    float m_minRawDepth = 2.6f;
};
