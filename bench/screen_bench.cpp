// The text-screen toolkit's costs: opening, raising and closing windows and
// moving a menu's highlight, each also given as a ratio to one exchange of
// the whole screen (a save and a restore of 4000 bytes) measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "screen/menu.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

void fresh() {
  platform::headless::reset();
  screen::toolkit_reset();
}

// Opens n overlapping framed windows.
void open_stack(int n) {
  for (int i = 0; i < n; ++i) screen::window_open(i % 12, (i * 3) % 40, i % 12 + 10, (i * 3) % 40 + 38, 1 + i % 4);
}

void BM_Baseline_WholeScreenExchange(benchmark::State& state) {
  fresh();
  std::vector<std::uint8_t> buf(screen::SCREEN_BYTES);
  for (auto _ : state) {
    screen::rect_save(0, 0, 24, 79, buf);
    screen::rect_restore(0, 0, 24, 79, buf);
    benchmark::DoNotOptimize(buf.data());
  }
}
BENCHMARK(BM_Baseline_WholeScreenExchange);

// A 12 x 44 shadowed window opened over a stack of range(0) windows and closed again.
void BM_WindowOpenClose(benchmark::State& state) {
  fresh();
  open_stack(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const int w = screen::window_open_shadowed(5, 15, 16, 58, 3);
    screen::window_close_shadowed(w);
  }
}
BENCHMARK(BM_WindowOpenClose)->Arg(0)->Arg(8)->Arg(23);

// Raising the bottom window of a stack of range(0) windows: the whole stack is rebuilt.
void BM_WindowRaise(benchmark::State& state) {
  fresh();
  const int n = static_cast<int>(state.range(0));
  open_stack(n);
  for (auto _ : state) {
    int bottom = screen::active_window;
    while (screen::window_get(bottom)->below != -1) bottom = screen::window_get(bottom)->below;
    screen::window_raise(bottom);
  }
}
BENCHMARK(BM_WindowRaise)->Arg(2)->Arg(10)->Arg(25);

// Closing a window from the middle of a stack of 25 and opening it again.
void BM_WindowCloseMiddle(benchmark::State& state) {
  fresh();
  open_stack(25);
  for (auto _ : state) {
    screen::window_close(12);
    screen::window_open(3, 20, 14, 70, 2);  // takes slot 12 again, now on top
  }
}
BENCHMARK(BM_WindowCloseMiddle);

// One step of the highlight in a 12-item menu over the main menu's kind of screen.
void BM_MenuMove(benchmark::State& state) {
  fresh();
  open_stack(3);
  screen::menu_colors(0x70, 0x6E, 0x4E);
  std::vector<std::string> items;
  for (int i = 0; i < 12; ++i) items.push_back("Menu entry number " + std::to_string(i));
  items[5] = "#" + items[5];
  const int m = screen::menu_open(5, 20, "Menu", items, 3);
  int item = 0;
  for (auto _ : state) {
    item = item == 11 ? 0 : item + 1;
    screen::menu_move(m, item, true);
  }
}
BENCHMARK(BM_MenuMove);

// Prints every result and then its ratio to the baseline.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto base = times_.find("BM_Baseline_WholeScreenExchange");
    if (base == times_.end() || base->second <= 0) return;
    std::printf("\nRatio to one whole-screen exchange (%.1f ns):\n", base->second);
    for (const auto& [name, t] : times_) std::printf("  %-36s %8.2f\n", name.c_str(), t / base->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
