/*
 * Feeds each forward and side slant depth into a ten-entry window per beam, counting illegal
 * depths and runs of clearly rising or falling depths. From these counts and the current mode it
 * requests the other mode: HIGH after five deep samples in a row or when depth is lost, LOW after
 * sixty shallow samples, or at once when both beams keep getting shallower. A request stays
 * answered true until setMode makes mode and request equal again.
 */
#include "depthtrendevaluator.h"

#include <algorithm>

bool depthTrendEvaluator::isIllegal(float depth) const
{
    // NaN and infinity are illegal. The range is half-open, so with the defaults 2.6 is legal and
    // 174.0 is not.
    return !std::isfinite(depth) || depth >= MAX_LEGAL_VALUE || depth < MIN_LEGAL_VALUE;
}

void depthTrendEvaluator::addToBeam(Beam& beam, float depth)
{
    const bool illegal = isIllegal(depth);
    if (illegal) {
        ++beam.nokCount;
    } else if (!beam.depths.isEmpty()) {
        const float previous = beam.depths.last();
        if (depth - previous > ALLOWED_DEVIATION) {
            ++beam.monotonicIncreasingCount;
            beam.monotonicDecreasingCount = 0;
        } else if (previous - depth > ALLOWED_DEVIATION) {
            beam.monotonicIncreasingCount = 0;
            ++beam.monotonicDecreasingCount;
        }
    }
    beam.depths.append(depth);
    beam.illegal.append(illegal);
    // Only entries marked illegal on arrival take nokCount down again, so changing the limits
    // while depths are in the window keeps the count balanced.
    while (beam.depths.size() > ListLength) {
        beam.depths.removeFirst();
        if (beam.illegal.takeFirst())
            --beam.nokCount;
    }
}

void depthTrendEvaluator::addToDepthLists(float fwd, float side)
{
    addToBeam(m_fwd, fwd);
    addToBeam(m_side, side);
    m_depthLost = m_fwd.nokCount >= ALLOWED_NOK_COUNT || m_side.nokCount >= ALLOWED_NOK_COUNT;

    const float lastFwd = m_fwd.depths.last();
    const float lastSide = m_side.depths.last();
    if (m_mode == QLatin1String("LOW")) {
        // With the default constants the deep mark is about 46.19 + 5.77 = 51.96 m of slant depth
        // and the shallow mark about 40.42 m. Between them no switch builds up.
        const float deep = SWITCH_TRESHOLD + SWITCH_HYSTERESIS;
        if (lastFwd > deep || lastSide > deep)
            ++m_lowToHigCount;
        else
            m_lowToHigCount = 0;
        if (m_lowToHigCount >= LOW_TO_HIGH_SWITCHING_COUNT || m_depthLost) {
            m_lowToHigCount = 0;
            m_switchToMode = QStringLiteral("HIGH");
        }
        return;
    }
    if (m_depthLost) {
        m_highToLowCount = 0;
        for (Beam* beam : {&m_fwd, &m_side}) {
            beam->monotonicIncreasingCount = 0;
            beam->monotonicDecreasingCount = 0;
        }
        return;
    }
    const float shallow = SWITCH_TRESHOLD - SWITCH_HYSTERESIS;
    if (lastFwd < shallow && lastSide < shallow) {
        // Both beams steadily getting shallower: the ship is heading into shallow water now.
        if (m_fwd.monotonicDecreasingCount > 5 && m_side.monotonicDecreasingCount > 5)
            m_highToLowCount = HIGH_TO_LOW_SWITCHING_COUNT;
        else
            ++m_highToLowCount;
    } else {
        // A sample that is not shallow takes the count back one step instead of restarting it, so
        // an odd deep reading only delays the switch.
        m_highToLowCount = std::max(0, m_highToLowCount - 1);
    }
    if (m_highToLowCount >= HIGH_TO_LOW_SWITCHING_COUNT) {
        m_highToLowCount = 0;
        m_switchToMode = QStringLiteral("LOW");
    }
}

bool depthTrendEvaluator::switchToLowDepthMode() const
{
    return m_mode == QLatin1String("HIGH") && m_switchToMode == QLatin1String("LOW");
}

bool depthTrendEvaluator::switchToHighDepthMode() const
{
    return m_mode == QLatin1String("LOW") && m_switchToMode == QLatin1String("HIGH");
}
