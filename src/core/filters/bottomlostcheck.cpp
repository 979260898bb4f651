#include "bottomlostcheck.h"

#include <cmath>

namespace {

bool tooDeep(float depth, float limit)
{
    return !std::isfinite(depth) || depth >= limit;
}

} // namespace

void BottomLostCheck::addSample(float depthFwd, float depthAft)
{
    const bool ok = !tooDeep(depthFwd, m_maxRawDepth) && !tooDeep(depthAft, m_maxRawDepth);
    if (ok)
        ++okCount;
    samplesValidityList.append(ok);
    // Judged only over a full window: a few samples after start say nothing yet.
    if (samplesValidityList.size() > maxLenght) {
        while (samplesValidityList.size() > maxLenght) {
            if (samplesValidityList.takeFirst())
                --okCount;
        }
        bottomLost = okCount <= maxLenght - allowedNockCount;
    }
    bottomLostShallow = depthFwd <= m_minRawDepth || depthAft <= m_minRawDepth;
}
