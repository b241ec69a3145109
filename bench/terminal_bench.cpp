// The terminal front end's costs: the bytes one menu move writes to the
// terminal (goal: under 300) and the time from a key arriving to the screen
// written (goal: under 2 ms), in memory and through a real pseudo-terminal.
// Times are also given as ratios to drawing one whole screen, measured in the
// same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "platform/terminal/input/input_parser.h"
#include "platform/terminal/text_screen/screen_renderer.h"
#include "platform/terminal/terminal_front_end.h"
#include "screen/keyboard.h"
#include "screen/menu.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "menu_screen.h"
#include "ratio_reporter.h"

namespace {

using platform::terminal::ColourDepth;
using platform::terminal::CursorState;
using platform::terminal::ScreenRenderer;

CursorState bios_cursor() {
  CursorState c;
  platform::bios_get_cursor(c.row, c.col);
  platform::bios_get_cursor_shape(c.start, c.end);
  c.visible = platform::cursor_visible();
  return c;
}

void BM_Baseline_WholeScreen(benchmark::State& state) {
  bench::menu_screen();
  ScreenRenderer r(ColourDepth::Colours256);
  std::string out;
  for (auto _ : state) {
    r.invalidate();
    out.clear();
    r.render(platform::video_memory(), bios_cursor(), 25, 80, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_Baseline_WholeScreen);

// The highlight moving one item down, drawn on a terminal of each colour depth.
void BM_MenuMoveBytes(benchmark::State& state) {
  const int m = bench::menu_screen();
  ScreenRenderer r(static_cast<ColourDepth>(state.range(0)));
  std::string out;
  r.render(platform::video_memory(), bios_cursor(), 25, 80, out);
  int item = 0;
  std::size_t bytes = 0, moves = 0, most = 0;
  for (auto _ : state) {
    item = item == 11 ? 0 : item + 1;
    screen::menu_move(m, item, true);
    out.clear();
    r.render(platform::video_memory(), bios_cursor(), 25, 80, out);
    bytes += out.size();
    most = std::max(most, out.size());
    ++moves;
  }
  state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(std::max<std::size_t>(moves, 1));
  state.counters["most"] = static_cast<double>(most);
}
BENCHMARK(BM_MenuMoveBytes)
    ->Arg(static_cast<int>(ColourDepth::Colours256))
    ->Arg(static_cast<int>(ColourDepth::TrueColour))
    ->Arg(static_cast<int>(ColourDepth::Colours16))
    ->Arg(static_cast<int>(ColourDepth::Colours8));

// A Down key as the terminal sends it: decoded, read by the toolkit, the menu
// moved, the screen drawn into memory.
void BM_KeyToScreen_Memory(benchmark::State& state) {
  const int m = bench::menu_screen();
  platform::terminal::InputParser parser;
  ScreenRenderer r(ColourDepth::Colours256);
  std::string out;
  r.render(platform::video_memory(), bios_cursor(), 25, 80, out);
  int item = 0;
  for (auto _ : state) {
    parser.push("\x1b[B", 0);
    for (const auto& e : parser.take()) {
      for (int i = 0; i < e.count; ++i) platform::push_key(e.bytes[i]);
    }
    int key = 0;
    screen::key_read(key, false);
    item = item == 11 ? 0 : item + 1;
    screen::menu_move(m, item, true);
    out.clear();
    r.render(platform::video_memory(), bios_cursor(), 25, 80, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_KeyToScreen_Memory);

// The same through the real front end on a pseudo-terminal: the key written
// on the terminal's side, read and decoded by the front end, the menu moved,
// the frame written and read back on the terminal's side.
void BM_KeyToScreen_Pty(benchmark::State& state) {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  ioctl(master, TIOCSWINSZ, &ws);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  setenv("TERM", "xterm-256color", 1);
  {
    const int m = bench::menu_screen();
    platform::terminal::TerminalFrontEnd front;
    std::string error;
    if (!front.open(error, slave, slave)) {
      state.SkipWithError(error.c_str());
    } else {
      platform::set_front_end(&front);
      front.present();
      char drain[65536];
      auto drain_all = [&] {
        while (read(master, drain, sizeof drain) > 0) {
        }
      };
      drain_all();
      int item = 0;
      for (auto _ : state) {
        [[maybe_unused]] ssize_t n = write(master, "\x1b[B", 3);
        int key = 0;
        screen::key_read(key, false);
        item = item == 11 ? 0 : item + 1;
        screen::menu_move(m, item, true);
        front.present();
        pollfd p{master, POLLIN, 0};
        poll(&p, 1, 1000);
        drain_all();
      }
      front.close();
    }
  }
  platform::set_front_end(nullptr);
  close(slave);
  close(master);
}
BENCHMARK(BM_KeyToScreen_Pty);

// How long an Esc keypress waits before it reaches the program: the wait
// for the rest of a sequence it might begin. With the argument 1, after
// one arrow key came split over a slow link (its rest 40 ms after its Esc),
// which makes the wait grow.
void BM_EscKeyDelay_Pty(benchmark::State& state) {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  ioctl(master, TIOCSWINSZ, &ws);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  setenv("TERM", "xterm-256color", 1);
  {
    platform::terminal::TerminalFrontEnd front;
    std::string error;
    if (!front.open(error, slave, slave)) {
      state.SkipWithError(error.c_str());
    } else {
      platform::set_front_end(&front);
      int key = 0;
      if (state.range(0) == 1) {
        // The Esc goes as a key after the wait; its rest comes later still.
        [[maybe_unused]] ssize_t n = write(master, "\x1b", 1);
        screen::key_read(key, false);
        usleep(15000);
        n = write(master, "[B", 2);
        front.poll(100);
      }
      char drain[65536];
      for (auto _ : state) {
        [[maybe_unused]] ssize_t n = write(master, "\x1b", 1);
        screen::key_read(key, false);
        while (read(master, drain, sizeof drain) > 0) {
        }
      }
      front.close();
    }
  }
  platform::set_front_end(nullptr);
  close(slave);
  close(master);
}
BENCHMARK(BM_EscKeyDelay_Pty)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv) { return bench::run_with_ratios(argc, argv, "drawing one whole screen"); }
