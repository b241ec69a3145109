// One whole chart into the framebuffer: the astronomy run, the column walk,
// the smoothing and all the drawing, as 'C' in the main menu makes it (less
// the key loop), and a 'T' redraw from the stored results. The baseline is
// the astronomy run alone, the one part the chart cannot do without: the
// ratios say what the chart costs on top of it. Goal: a whole chart under
// 5 ms. (Presenting a chart to a terminal is measured by bench_graphics.)
#include <benchmark/benchmark.h>

#include <memory>

#include "astro/day_events.h"
#include "bgi/graphics.h"
#include "chart/chart_drawing.h"
#include "chart/graphics_mode.h"
#include "chart/prediction_model.h"
#include "platform/pc.h"
#include "pierre_on_vga.h"
#include "ratio_reporter.h"

namespace {

using bench::pierre_on_vga;

void BM_Baseline_DayEvents(benchmark::State& state) {
  pierre_on_vga();
  const astro::EventRequest r = chart::event_request_of(bench::pierre_request());
  for (auto _ : state) benchmark::DoNotOptimize(chart::compute_chart_days(r));
}
BENCHMARK(BM_Baseline_DayEvents)->Unit(benchmark::kMicrosecond);

void BM_WholeChart(benchmark::State& state) {
  auto chart = pierre_on_vga();
  for (auto _ : state) {
    bgi::cleardevice();
    chart->redraw_only = false;
    chart::draw_prediction_chart(*chart);
    benchmark::DoNotOptimize(platform::graphics().pixels.data());
  }
}
BENCHMARK(BM_WholeChart)->Unit(benchmark::kMicrosecond);

void BM_TableToggleRedraw(benchmark::State& state) {
  auto chart = bench::drawn_pierre_chart();
  chart->redraw_only = true;
  for (auto _ : state) {
    bgi::cleardevice();
    chart::draw_prediction_chart(*chart);
    benchmark::DoNotOptimize(platform::graphics().pixels.data());
  }
}
BENCHMARK(BM_TableToggleRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::run_with_ratios(argc, argv, "one astronomy run of the four chart days");
}
