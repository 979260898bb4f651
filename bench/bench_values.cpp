// Cost of one typed-value update and read, as the sensor data model pays it for each of its
// smoothed quantities per sensor sentence: one setValue and one getValue in each smoothing
// mode. The clock is fixed and moved on 500 ms per sample (two sentences a second), so the
// 10 s window holds what it holds on the unit.
#include "clock.h"
#include "varfloat.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 START_MS = 1'700'000'000'000;

void setGetPair(benchmark::State& state, bool useAverage, UseOutputFrom mode)
{
    Clock::setFixedMs(START_MS);
    varFloat v;
    v.setUseAverage(useAverage);
    v.setOutputFrom(mode);
    v.setAveragingPeriodS(10);
    float x = 5.0f;
    for (auto _ : state) {
        Clock::stepFixedMs(500);
        x = x > 6.0f ? 5.0f : x + 0.01f;
        v.setValue(x, static_cast<quint64>(Clock::nowMs()));
        benchmark::DoNotOptimize(v.getValue());
    }
    Clock::setFixedMs(-1);
}

void BM_Raw(benchmark::State& state)
{
    setGetPair(state, false, MOVING_AVERAGE);
}
void BM_MovingAverage10s(benchmark::State& state)
{
    setGetPair(state, true, MOVING_AVERAGE);
}
void BM_SlewLimitedAverage15(benchmark::State& state)
{
    setGetPair(state, true, MOVING_AVERAGE_WITH_SLEW_LIMIT);
}
void BM_ExponentialFilter(benchmark::State& state)
{
    setGetPair(state, true, EXPONENTIAL_FILTER);
}

} // namespace

BENCHMARK(BM_Raw);
BENCHMARK(BM_MovingAverage10s);
BENCHMARK(BM_SlewLimitedAverage15);
BENCHMARK(BM_ExponentialFilter);
BENCHMARK_MAIN();
