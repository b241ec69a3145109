// The window front end's cost of a frame: the picture presented after one
// menu move, one step of the chart's cursor and one cell drawn again (a
// blink), at the window's first size and at twice it (goal: under 2 ms of
// the process's CPU).
//
// In memory, on SDL's offscreen driver (the cost of the picture itself),
// with the whole text screen scaled and presented from nothing as the
// baseline. Then on a real display, the process's CPU time (the CPU
// column: every thread of it, a software OpenGL's among them) for each of
// the two ways to the window: its surface, as the window uses wherever the
// display gives one, and the accelerated renderer, which on a display
// without a GPU is a software OpenGL. The display is $DISPLAY, or else an
// Xvfb started for the run; with neither those cases are skipped, saying why.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

using platform::window::Presenter;
using platform::window::WindowFrontEnd;

// Where the window is: in memory, or on the display with one presenter.
enum class Where { Memory, DisplaySurface, DisplayRenderer };

pid_t xvfb_pid = 0;

// An Xvfb of the run's own on a free display (it tells which when it is
// ready); false, with the reason, where none can be started.
bool start_xvfb(std::string& display, std::string& why) {
  int fds[2];
  if (::pipe(fds) != 0) {
    why = "no pipe for Xvfb";
    return false;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    const std::string fd = std::to_string(fds[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  char c = 0;
  while (pid > 0 && ::poll(&p, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (pid <= 0 || number.empty()) {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    why = "there is no display: DISPLAY is not set and Xvfb could not be started (apt-get install xvfb)";
    return false;
  }
  xvfb_pid = pid;
  display = ":" + number;
  return true;
}

// The display to present to, found or started once; false with the reason.
bool display_at_hand(std::string& why) {
  static bool tried = false, there = false;
  static std::string reason;
  if (!tried) {
    tried = true;
    const char* d = std::getenv("DISPLAY");
    std::string display = d ? d : "";
    there = !display.empty() || start_xvfb(display, reason);
    if (there) ::setenv("DISPLAY", display.c_str(), 1);
  }
  why = reason;
  return there;
}

std::unique_ptr<WindowFrontEnd> open_window;
Where open_where = Where::Memory;

// The window for where, opened anew when the last one was elsewhere.
WindowFrontEnd* window(Where where, std::string& why) {
  if (open_window && open_where == where) return open_window.get();
  open_window.reset();
  if (where == Where::Memory) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
  } else {
    if (!display_at_hand(why)) return nullptr;
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::unsetenv("SDL_RENDER_DRIVER");
  }
  auto w = std::make_unique<WindowFrontEnd>();
  const Presenter presenter = where == Where::DisplayRenderer ? Presenter::Renderer : Presenter::WindowSurface;
  if (!w->open(why, where == Where::Memory ? Presenter::Chosen : presenter)) return nullptr;
  open_window = std::move(w);
  open_where = where;
  return open_window.get();
}

// The window at a factor of the text screen's 720x540, the picture drawn.
WindowFrontEnd* sized(benchmark::State& state, Where where) {
  static std::string why;  // kept for the report
  WindowFrontEnd* w = window(where, why);
  if (!w) {
    state.SkipWithError(why.empty() ? "no window could be opened" : why.c_str());
    return nullptr;
  }
  platform::set_front_end(w);
  const int factor = static_cast<int>(state.range(0));
  SDL_SetWindowSize(w->sdl_window(), 720 * factor, 540 * factor);
  SDL_Event e;
  for (int i = 0; i < 20; ++i) {
    SDL_Delay(5);
    while (SDL_PollEvent(&e)) {
    }
  }
  w->invalidate();
  w->present();
  state.counters["width"] = w->picture().w;
  state.counters["height"] = w->picture().h;
  return w;
}

void BM_Baseline_WholeTextScreen(benchmark::State& state) {
  bench::menu_screen();
  WindowFrontEnd* w = sized(state, Where::Memory);
  if (!w) return;
  for (auto _ : state) {
    w->invalidate();
    w->present();
  }
}

// The highlight moving one item down, and the frame presented.
void BM_MenuMove(benchmark::State& state, Where where) {
  const int m = bench::menu_screen();
  WindowFrontEnd* w = sized(state, where);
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
void BM_ChartCursorStep(benchmark::State& state, Where where) {
  auto chart = bench::drawn_pierre_chart();
  WindowFrontEnd* w = sized(state, where);
  if (!w) return;
  int d = -1;
  for (auto _ : state) {
    chart::move_cursor(*chart, d);
    d = -d;
    w->present();
  }
}

// A blink's work: one cell of the text screen drawn again and presented.
void BM_OneCell(benchmark::State& state, Where where) {
  bench::menu_screen();
  WindowFrontEnd* w = sized(state, where);
  if (!w) return;
  std::uint8_t* attribute = platform::video_memory() + (12 * 80 + 40) * 2 + 1;
  for (auto _ : state) {
    *attribute ^= 0x0F;
    w->present();
  }
}

void sizes(benchmark::internal::Benchmark* b) {
  b->ArgName("factor")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();
}
BENCHMARK(BM_Baseline_WholeTextScreen)->Apply(sizes);
BENCHMARK_CAPTURE(BM_MenuMove, in_memory, Where::Memory)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ChartCursorStep, in_memory, Where::Memory)->Apply(sizes);
BENCHMARK_CAPTURE(BM_MenuMove, display_surface, Where::DisplaySurface)->Apply(sizes)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_MenuMove, display_renderer, Where::DisplayRenderer)->Apply(sizes)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_ChartCursorStep, display_surface, Where::DisplaySurface)->Apply(sizes)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_ChartCursorStep, display_renderer, Where::DisplayRenderer)
    ->Apply(sizes)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_OneCell, display_surface, Where::DisplaySurface)->Apply(sizes)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_OneCell, display_renderer, Where::DisplayRenderer)->Apply(sizes)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  const int status = bench::run_with_ratios(argc, argv, "the whole text screen scaled and presented");
  open_window.reset();
  if (xvfb_pid > 0) {
    ::kill(xvfb_pid, SIGTERM);
    ::waitpid(xvfb_pid, nullptr, 0);
  }
  return status;
}
