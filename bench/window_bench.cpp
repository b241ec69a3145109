// The window front end's cost of a frame: the picture presented after one
// menu move and after one step of the chart's cursor (goal: under 2 ms), at
// the window's first size and at twice it. The baseline is the whole text
// screen scaled and presented from nothing, measured in the same run. The
// window is opened on the display there is, or else on SDL's offscreen
// driver (its software renderer into a frame buffer in memory: the cost of
// the picture itself).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bgi/graphics.h"
#include "chart/chart_drawing.h"
#include "chart/chart_keys.h"
#include "menu_screen.h"
#include "pierre_on_vga.h"
#include "platform/pc.h"
#include "platform/window/window_front_end.h"
#include "ratio_reporter.h"
#include "screen/menu.h"

namespace {

using platform::window::WindowFrontEnd;

WindowFrontEnd* window() {
  static std::unique_ptr<WindowFrontEnd> w;
  static bool tried = false;
  if (!tried) {
    tried = true;
    std::string error;
    if (!platform::window::display_available(error)) {
      ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
      ::setenv("SDL_RENDER_DRIVER", "software", 1);
      // Its frame buffer in memory, not one more OpenGL upload.
      ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    }
    w = std::make_unique<WindowFrontEnd>();
    if (!w->open(error)) w.reset();
  }
  return w.get();
}

// The window at a factor of the text screen's 720x540, the picture drawn.
WindowFrontEnd* sized(benchmark::State& state) {
  WindowFrontEnd* w = window();
  if (!w) {
    state.SkipWithError("no window could be opened");
    return nullptr;
  }
  platform::set_front_end(w);
  const int factor = static_cast<int>(state.range(0));
  SDL_SetWindowSize(w->sdl_window(), 720 * factor, 540 * factor);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  w->invalidate();
  w->present();
  state.counters["width"] = w->picture().w;
  state.counters["height"] = w->picture().h;
  return w;
}

void BM_Baseline_WholeTextScreen(benchmark::State& state) {
  bench::menu_screen();
  WindowFrontEnd* w = sized(state);
  if (!w) return;
  for (auto _ : state) {
    w->invalidate();
    w->present();
  }
}

// The highlight moving one item down, and the frame presented.
void BM_MenuMove(benchmark::State& state) {
  const int m = bench::menu_screen();
  WindowFrontEnd* w = sized(state);
  if (!w) return;
  int item = 0;
  for (auto _ : state) {
    item = item == 11 ? 0 : item + 1;
    screen::menu_move(m, item, true);
    w->present();
  }
}

// One step of the cursor on the VGA chart, to the left and back by turns,
// as the key loop draws it, and the frame presented.
void BM_ChartCursorStep(benchmark::State& state) {
  auto chart = bench::drawn_pierre_chart();
  WindowFrontEnd* w = sized(state);
  if (!w) return;
  int d = -1;
  for (auto _ : state) {
    chart::move_cursor(*chart, d);
    d = -d;
    w->present();
  }
}

void factors(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();
}
BENCHMARK(BM_Baseline_WholeTextScreen)->Apply(factors);
BENCHMARK(BM_MenuMove)->Apply(factors);
BENCHMARK(BM_ChartCursorStep)->Apply(factors);

}  // namespace

int main(int argc, char** argv) {
  const int status = bench::run_with_ratios(argc, argv, "the whole text screen scaled and presented");
  if (WindowFrontEnd* w = window()) w->close();
  return status;
}
