// The calibrated-speed lookup that the sensor model makes for every sensor sentence (STW and
// SOG each): nanoseconds per call with the factory curve, a fully calibrated one, and one
// whose SOG skips an unusable point.
#include "pathresolver.h"
#include "speedcalibrationdata.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Measured speeds across all zones and above the last point, so every branch of the
// lookup (below the first point, between points, extrapolated) is taken.
constexpr float Speeds[] = {0.4f, 1.9f, 3.3f, 5.2f, 7.7f, 9.1f, 11.6f, 13.0f, 16.4f, 18.8f, 21.5f, 26.0f};
constexpr int SpeedCount = static_cast<int>(std::size(Speeds));

struct Calibration
{
    QTemporaryDir root;
    std::unique_ptr<SpeedCalibrationData> data;

    explicit Calibration(bool calibrated, bool oneSogUnusable = false)
    {
        PathResolver::setRoot(root.path());
        data = std::make_unique<SpeedCalibrationData>(SpeedCalibrationData::Environment{
            [] { return 22.0f; }, [] { return QStringLiteral("SOG + STW"); }});
        if (!calibrated)
            return;
        const float reals[] = {2.0f, 6.0f, 10.0f, 15.0f, 20.0f};
        for (int zone = 0; zone < 5; ++zone) {
            data->setCalibrationPointFromValues(zone, SpeedCalibrationData::MANUAL_POINTS, reals[zone],
                                                0.9f * reals[zone], 0.95f * reals[zone], 0.0f, true,
                                                !(oneSogUnusable && zone == 2));
            data->setCurrentlyUsedPoint(zone, SpeedCalibrationData::MANUAL_POINTS);
        }
        data->adjustDefaultPointValues();
    }
};

template <typename Lookup> void lookup(benchmark::State& state, const Calibration& c, Lookup call)
{
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(call(*c.data, Speeds[i]));
        i = i + 1 == SpeedCount ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CalibratedStw_FactoryCurve(benchmark::State& state)
{
    const Calibration c(false);
    lookup(state, c, [](const SpeedCalibrationData& d, float m) { return d.getCalbratedStw(m); });
}
BENCHMARK(BM_CalibratedStw_FactoryCurve);

void BM_CalibratedStw_FiveManualPoints(benchmark::State& state)
{
    const Calibration c(true);
    lookup(state, c, [](const SpeedCalibrationData& d, float m) { return d.getCalbratedStw(m); });
}
BENCHMARK(BM_CalibratedStw_FiveManualPoints);

void BM_CalibratedSog_OnePointWithoutSog(benchmark::State& state)
{
    const Calibration c(true, true);
    lookup(state, c, [](const SpeedCalibrationData& d, float m) { return d.getCalibratedSog(m); });
}
BENCHMARK(BM_CalibratedSog_OnePointWithoutSog);

void BM_MeasuredStw_Inverse(benchmark::State& state)
{
    const Calibration c(true);
    lookup(state, c, [](const SpeedCalibrationData& d, float r) { return d.getMeasuredStw(r); });
}
BENCHMARK(BM_MeasuredStw_Inverse);

} // namespace

BENCHMARK_MAIN();
