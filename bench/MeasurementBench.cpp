// The completion of a 60 s measurement: the alignment search and the recommendation.

#include "measurement/Alignment.h"
#include "measurement/Recommendation.h"

#include <benchmark/benchmark.h>

namespace velmora
{
namespace
{
std::vector<plugin::LevelFrame> frames(double startMs, double levelDb)
{
    std::vector<plugin::LevelFrame> list;
    for (int i = 0; i < 600; ++i)
        list.push_back({ startMs + 100.0 * i, levelDb + 6.0 * std::sin(i * 0.37), 0.1, i % 40 < 32 });
    return list;
}

void completion(benchmark::State& state)
{
    const auto live = frames(1100.0, -20.0);
    const auto reference = frames(1000.0, -24.0);
    link::MeasurementSession session;
    for (int k = 0; k <= 100; ++k)
        session.gainCurve.push_back((k / 100.0) * (k / 100.0));
    for (auto _ : state)
    {
        measurement::buildRecommendation(session, measurement::searchAlignment(live, reference));
        benchmark::DoNotOptimize(session.result);
    }
}

BENCHMARK(completion)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
