// The best hours of quillfin-report best: one day, a year of days at one
// place, and a year at every place of the state on all cores. The baseline
// is one astronomy run of a chart's four days, which each day needs: the
// ratios say what a day costs on top of it and how the cores share the
// state's year. Goals: a year at one place well under a second; the state's
// year in seconds.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "astro/day_events.h"
#include "chart/best_hours.h"
#include "places/places_db.h"
#include "ratio_reporter.h"

namespace {

astro::EventRequest pierre() {
  astro::EventRequest r;
  r.year = 1994;
  r.month = 0;
  r.day = 10;
  r.latitude = 4422;
  r.longitude = 10021;
  r.time_zone = 6;
  return r;
}

constexpr date::CivilDate FIRST{1994, 1, 1};

void BM_Baseline_ChartDays(benchmark::State& state) {
  const astro::EventRequest r = pierre();
  for (auto _ : state) benchmark::DoNotOptimize(astro::compute_day_events(r, astro::first_day_stamp_of(r)));
}
BENCHMARK(BM_Baseline_ChartDays)->Unit(benchmark::kMicrosecond);

void BM_BestDay(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(chart::best_day(pierre(), {1994, 1, 10}));
}
BENCHMARK(BM_BestDay)->Unit(benchmark::kMicrosecond);

void BM_BestYearOnePlace(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(chart::best_days(pierre(), FIRST, 366));
}
BENCHMARK(BM_BestYearOnePlace)->Unit(benchmark::kMillisecond);

void BM_BestYearAllPlaces(benchmark::State& state) {
  std::vector<astro::EventRequest> all;
  for (const places::Region& region : places::state_regions)
    for (int a = 0; a < region.area_count; ++a)
      for (int p = 0; p < region.areas[a].place_count; ++p) {
        astro::EventRequest r;
        r.latitude = region.areas[a].places[p].latitude;
        r.longitude = region.areas[a].places[p].longitude;
        r.time_zone = region.areas[a].time_zone;
        all.push_back(r);
      }
  for (auto _ : state) benchmark::DoNotOptimize(chart::best_days_of_places(all, FIRST, 366));
  state.counters["places"] = static_cast<double>(all.size());
  state.counters["threads"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_BestYearAllPlaces)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::run_with_ratios(argc, argv, "one astronomy run of a chart's four days");
}
