// Presenting the chart to a terminal, in symbols and through each pixel
// protocol: the whole chart, and one cursor step after it, at the terminal
// sizes people use. Bytes are the mean written per
// presentation; the time is the wall clock and the CPU time of the whole
// process, so any helper threads of a library count. The baseline is one
// pass over the framebuffer (summing its bytes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <utility>

#include "bgi/graphics.h"
#include "chart/chart_drawing.h"
#include "chart/chart_keys.h"
#include "pierre_on_vga.h"
#include "platform/pc.h"
#include "platform/terminal/pictures/graphics_view.h"
#include "ratio_reporter.h"

namespace {

using platform::terminal::GraphicsView;
using platform::terminal::TerminalCaps;

// The process's threads, as the kernel counts them.
double thread_count() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Threads:", 0) == 0) return std::stod(line.substr(8));
  return 0;
}

TerminalCaps symbols(const benchmark::State& state) {
  TerminalCaps caps;
  caps.cols = static_cast<int>(state.range(0));
  caps.rows = static_cast<int>(state.range(1));
  caps.depth = platform::terminal::ColourDepth::Colours256;
  return caps;
}

void counters(benchmark::State& state, double bytes) {
  state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
  state.counters["threads"] = thread_count();
}

void BM_Baseline_FramebufferPass(benchmark::State& state) {
  auto chart = bench::drawn_pierre_chart();
  const auto& px = platform::graphics().pixels;
  for (auto _ : state) benchmark::DoNotOptimize(std::accumulate(px.begin(), px.end(), 0u));
}
BENCHMARK(BM_Baseline_FramebufferPass);

// The whole chart, drawn from nothing.
void present_chart(benchmark::State& state, const TerminalCaps& caps) {
  auto chart = bench::drawn_pierre_chart();
  GraphicsView view;
  std::string out;
  double bytes = 0;
  for (auto _ : state) {
    out.clear();
    view.invalidate();
    view.render(platform::graphics(), caps, out);
    bytes += static_cast<double>(out.size());
  }
  counters(state, bytes);
}

// Steps of the cursor, to the left and back, as the key loop draws them:
// the line moves one column and the read-out changes. bytes is the mean of
// a step, worst the costlier of the two directions.
void present_steps(benchmark::State& state, const TerminalCaps& caps) {
  auto chart = bench::drawn_pierre_chart();
  GraphicsView view;
  std::string out;
  view.render(platform::graphics(), caps, out);
  double bytes = 0, worst = 0;
  for (auto _ : state) {
    for (const int d : {-1, 1}) {
      chart::move_cursor(*chart, d);
      out.clear();
      view.render(platform::graphics(), caps, out);
      bytes += static_cast<double>(out.size());
      worst = std::max(worst, static_cast<double>(out.size()));
    }
  }
  counters(state, bytes / 2);
  state.counters["worst"] = worst;
}

void BM_SymbolsChart(benchmark::State& state) { present_chart(state, symbols(state)); }
void BM_SymbolsCursorStep(benchmark::State& state) { present_steps(state, symbols(state)); }

// The pixel protocols: the third argument is the protocol (1 kitty, 2
// sixel, 3 iTerm2), the fourth and fifth the cell's pixels (8x16; xterm's
// default font has 6x13, many others 10x20).
TerminalCaps pixels(benchmark::State& state) {
  TerminalCaps caps = symbols(state);
  caps.cell_width = static_cast<int>(state.range(3));
  caps.cell_height = static_cast<int>(state.range(4));
  caps.pixels = static_cast<platform::terminal::PixelProtocol>(state.range(2));
  caps.sixel_see_through = true;  // sixel as xterm shows it
  caps.sixel_zero_is_register_0 = true;
  state.SetLabel(std::string(platform::terminal::protocol_name(caps.pixels)));
  return caps;
}

void BM_PixelsChart(benchmark::State& state) { present_chart(state, pixels(state)); }
void BM_PixelsCursorStep(benchmark::State& state) { present_steps(state, pixels(state)); }

void sizes(benchmark::internal::Benchmark* b) {
  b->Args({80, 25})->Args({120, 40})->Args({200, 60})->Args({300, 100});
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}
void pixel_sizes(benchmark::internal::Benchmark* b) {
  for (const auto protocol : {platform::terminal::PixelProtocol::Kitty, platform::terminal::PixelProtocol::Sixel,
                              platform::terminal::PixelProtocol::Iterm})
    for (const auto& [cols, rows] : {std::pair{80, 25}, {120, 40}, {200, 60}, {300, 100}})
      b->Args({cols, rows, static_cast<int>(protocol), 8, 16});
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}
BENCHMARK(BM_SymbolsChart)->Apply(sizes);
BENCHMARK(BM_SymbolsCursorStep)->Apply(sizes);
BENCHMARK(BM_PixelsChart)->Apply(pixel_sizes);
BENCHMARK(BM_PixelsCursorStep)->Apply(pixel_sizes);
void other_cells(benchmark::internal::Benchmark* b) {
  for (const auto protocol : {platform::terminal::PixelProtocol::Kitty, platform::terminal::PixelProtocol::Sixel,
                              platform::terminal::PixelProtocol::Iterm})
    for (const auto& [cw, ch] : {std::pair{10, 20}, {6, 13}})
      for (const auto& [cols, rows] : {std::pair{80, 25}, {120, 40}, {200, 60}, {300, 100}})
        b->Args({cols, rows, static_cast<int>(protocol), cw, ch});
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}
BENCHMARK(BM_PixelsCursorStep)->Apply(other_cells);

}  // namespace

int main(int argc, char** argv) {
  return bench::run_with_ratios(argc, argv, "one framebuffer pass");
}
