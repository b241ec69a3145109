// The engine's day events beside libnova computing the same sun and moon
// rise and set times in the same run: one chart (four days, both bodies) and
// a year of charts (365) for one place. libnova's lunar theory is the full
// ELP 2000 series, far more terms than ours: the ratio prints how many times
// faster our engine gives a chart's events.
#include <benchmark/benchmark.h>
#include <libnova/julian_day.h>
#include <libnova/lunar.h>
#include <libnova/solar.h>

#include <cstdio>

#include "astro/day_events.h"
#include "astro/calendar.h"
#include "ratio_reporter.h"

namespace {

constexpr int DAYS_IN_1994 = 365;

// Pierre: 44 deg 22 min N, 100 deg 21 min W, 6 hours behind Greenwich.
astro::EventRequest pierre_on(int day_of_year) {
  const date::CivilDate d = astro::civil_from_days(astro::days_from_civil(1994, 1, 1) + day_of_year);
  return {1994, d.month - 1, d.day, 4422, 10021, 6};
}

void one_chart(const astro::EventRequest& r) {
  benchmark::DoNotOptimize(astro::compute_day_events(r, astro::first_day_stamp_of(r)));
}

// libnova's events of the four days of a chart, starting the day before.
double libnova_chart(int day_of_year) {
  ln_lnlat_posn observer{-(100 + 21 / 60.0), 44 + 22 / 60.0};
  // 0h UT of 1994 January 1 is Julian Day 2449353.5; local noon is 18h UT.
  const double first = 2449353.5 + day_of_year - 1 + 0.75;
  double sum = 0;
  for (int i = 0; i < astro::EVENT_DAYS; ++i) {
    ln_rst_time sun{}, moon{};
    ln_get_solar_rst(first + i, &observer, &sun);
    ln_get_lunar_rst(first + i, &observer, &moon);
    sum += sun.rise + sun.set + moon.rise + moon.set;
  }
  return sum;
}

void BM_Baseline_LibnovaChart(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(libnova_chart(1));
}
BENCHMARK(BM_Baseline_LibnovaChart)->Unit(benchmark::kMicrosecond);

void BM_DayEventsChart(benchmark::State& state) {
  const astro::EventRequest r = pierre_on(1);
  for (auto _ : state) one_chart(r);
}
BENCHMARK(BM_DayEventsChart)->Unit(benchmark::kMicrosecond);

void BM_LibnovaYear(benchmark::State& state) {
  for (auto _ : state)
    for (int day = 0; day < DAYS_IN_1994; ++day) benchmark::DoNotOptimize(libnova_chart(day));
}
BENCHMARK(BM_LibnovaYear)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DayEventsYear(benchmark::State& state) {
  for (auto _ : state)
    for (int day = 0; day < DAYS_IN_1994; ++day) one_chart(pierre_on(day));
}
BENCHMARK(BM_DayEventsYear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto time_of = [&](const char* name) {
    for (auto& [n, ns] : reporter.times)
      if (n.rfind(name, 0) == 0) return ns;  // the name may carry "/iterations:1"
    return 0.0;
  };
  auto ratio = [&](const char* what, const char* libnova, const char* ours) {
    const double a = time_of(libnova), b = time_of(ours);
    if (a > 0 && b > 0)
      std::printf("%s: libnova %.3f ms, quillfin %.3f ms, quillfin %.1fx faster\n", what, a / 1e6,
                  b / 1e6, a / b);
  };
  std::printf("\n");
  ratio("one chart (4 days)", "BM_Baseline_LibnovaChart", "BM_DayEventsChart");
  ratio("a year of charts", "BM_LibnovaYear", "BM_DayEventsYear");
  benchmark::Shutdown();
  return 0;
}
