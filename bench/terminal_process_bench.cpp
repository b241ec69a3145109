// The chart's cost as a process: the real program in a pseudo-terminal (the
// end-to-end tests' harness), each way of showing pictures forced (sixel
// twice: in a terminal that names itself xterm, whose sixel keeps the picture
// under unpainted pixels, and in one that names none), on terminals of
// several sizes and cell sizes. For each it opens the Pierre
// chart of 2 January and steps its cursor, and tells as a Markdown table
// (medians of the runs):
//
// - the chart presented: from the key that asks for it to the last byte of
//   its frame, the program's processor time and the wall time, the latter
//   less the pause the program makes before it draws the chart;
// - cursor steps, left and back: bytes, wall time (key to last byte) and
//   processor time per step, the worst and the mean;
// - memory: the peak (VmHWM) at the end, and the resident size after the
//   first steps against after many (it must not grow);
// - start-up to the first full frame (the main menu), in a terminal that
//   answers the program's questions and in one that answers none (which
//   the program waits for up to a stated time).
//
// A frame is whole once the program waits for input with no time limit,
// has taken every key sent and everything it wrote has been read; its last
// byte is the last one read, so no quiet time is counted.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pixel_terminal.h"
#include "process_watch.h"
#include "pty_screen.h"

namespace {

using e2e::PtyProgram;
using e2e::TempDir;
using e2e::VirtualTerminal;

// What the program waits before it draws the chart (the chart's header
// pause), and at start-up for a terminal's answers.
constexpr double CHART_PAUSE_MS = 500;
constexpr double ANSWERS_WAIT_MS = 150;

// The profile file of a user whose place is Pierre (Dewey - Lake, Hughes).
constexpr const char* PIERRE_PROFILE =
    "B M H  46 LPT1        LAT    LON  TimeZone \n"
    "........NAME........ ##,## ###,## ##\n";

long long now_ns() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

double ms(long long ns) { return static_cast<double>(ns) / 1e6; }

struct Terminal {
  std::string protocol;
  int cols, rows, cell_width, cell_height;
};

struct Options {
  std::string binary = QUILLFIN_BINARY;
  // sixel-xterm: sixel in a terminal that names itself xterm.
  std::vector<std::string> protocols = {"symbols", "sixel", "sixel-xterm", "iterm", "kitty"};
  std::vector<std::string> sizes = {"80x25", "120x40", "200x60", "300x100"};
  std::vector<std::string> cells = {"8x16", "10x20"};
  int runs = 3;
  int steps = 50;
  int long_steps = 500;
  bool startup = true;
  bool each = false;  // every step of the first run on standard error
};

// The figures of one run.
struct Run {
  double startup_wall = 0, startup_cpu = 0, silent_startup_wall = 0;
  double chart_wall = 0, chart_cpu = 0, chart_kb = 0;
  double step_kb_max = 0, step_kb_mean = 0, step_wall_max = 0, step_wall_mean = 0, step_cpu_max = 0,
         step_cpu_mean = 0;
  double hwm_mb = 0, rss_first_mb = 0, rss_last_mb = 0;
};

[[noreturn]] void fail(const std::string& what, PtyProgram& p) {
  throw std::runtime_error(what + "; the screen:\n" + p.screen().screen_text());
}

bool waits_for_input(pid_t pid) {
  const std::optional<bool> w = bench::waits_without_limit(bench::proc_file(pid, "syscall"));
  return w.value_or(false);
}

// Waits until the program has shown all it had to show and waits for input;
// false after the harness's time limit.
bool wait_shown(PtyProgram& p, const std::function<bool(const VirtualTerminal&)>& also = {}) {
  return p.wait_for([&](const VirtualTerminal& t) { return waits_for_input(p.pid()) && (!also || also(t)); });
}

// The main menu, wherever the text screen stands in a larger terminal.
bool menu_shown(const VirtualTerminal& t) { return t.contains("C. Graphically display the predictions"); }

PtyProgram::Options program_options(const Options& o, const Terminal& k, const TempDir& dir) {
  PtyProgram::Options p;
  p.binary = o.binary;
  p.working_directory = dir.path();
  p.rows = k.rows;
  p.cols = k.cols;
  p.cell_width = k.cell_width;
  p.cell_height = k.cell_height;
  const bool xterm = k.protocol == "sixel-xterm";
  p.env = {{"QUILLFIN_GRAPHICS", xterm ? "sixel" : k.protocol}};
  // xterm says what it is when asked (XTVERSION): its sixel keeps the
  // picture under unpainted pixels and paints zero bits in register 0.
  if (xterm) p.answers = {{"\x1b[>0q", "\x1bP>|XTerm(379)\x1b\\"}};
  return p;
}

// One step of the cursor: its bytes, wall and processor time.
struct Step {
  double kb, wall, cpu;
};

Step step(PtyProgram& p, VTermKey key) {
  const std::size_t bytes = p.output().size();
  const long long cpu = bench::cpu_ns(p.pid());
  const long long start = now_ns();
  p.key(key);
  if (!wait_shown(p)) fail("a cursor step did not end", p);
  const long long end = std::max(start, p.last_output_ns());
  return {static_cast<double>(p.output().size() - bytes) / 1000.0, ms(end - start),
          ms(bench::cpu_ns(p.pid()) - cpu)};
}

double rss_mb(pid_t pid) { return static_cast<double>(bench::status_kb(bench::proc_file(pid, "status"), "VmRSS")) / 1024.0; }

// Figures of a chart that is not there would tell nothing: the chart and
// its steps, as a terminal shows them, are the Pierre chart in pictures
// the terminal takes as they are, or in symbols with its title.
void check_chart(PtyProgram& p, const Terminal& k, std::size_t chart_from) {
  if (k.protocol == "symbols") {
    if (!p.screen().contains("Chart of Pierre Predictions { 1994 }")) fail("no chart in symbols", p);
    return;
  }
  e2e::PixelTerminal t(k.rows, k.cols, k.cell_width, k.cell_height);
  t.feed(std::string_view(p.output()).substr(chart_from));
  if (t.images() == 0) fail("no picture came", p);
  for (const std::string& problem : t.problems()) fail("a picture the terminal would not take as it is: " + problem, p);
}

// One run; check: the chart shown is looked at too, after the figures.
Run run_once(const Options& o, const Terminal& k, bool tell_steps, bool check) {
  Run r;
  TempDir dir;
  std::ofstream(dir.file("userpro.fil")) << PIERRE_PROFILE;

  if (o.startup) {
    // A terminal that answers nothing: the program waits its stated time.
    auto silent = program_options(o, k, dir);
    silent.answers_questions = false;
    const long long start = now_ns();
    PtyProgram p(silent);
    if (!wait_shown(p, menu_shown)) fail("the main menu did not come in a terminal that answers nothing", p);
    r.silent_startup_wall = ms(p.last_output_ns() - start);
  }
  std::ofstream(dir.file("userpro.fil")) << PIERRE_PROFILE;

  const long long start = now_ns();
  PtyProgram p(program_options(o, k, dir));
  if (!wait_shown(p, menu_shown)) fail("the main menu did not come", p);
  r.startup_wall = ms(p.last_output_ns() - start);
  r.startup_cpu = ms(bench::cpu_ns(p.pid()));

  // 2 January: the date dialog, January chosen in its month menu.
  p.type("b");
  if (!p.wait_for_text("Enter the beginning day:")) fail("no date dialog", p);
  p.key(VTERM_KEY_ESCAPE);
  if (!p.wait_for([](const VirtualTerminal& t) { return !t.contains("Enter the beginning day:"); }))
    fail("no month menu", p);
  p.type("a");
  if (!p.wait_for_text("January")) fail("January not chosen", p);
  p.type("2");
  p.key(VTERM_KEY_ENTER);
  if (!wait_shown(p, [](const VirtualTerminal& t) {
        return menu_shown(t) && t.contains("Predictions for Pierre on January 2,");
      }))
    fail("the Pierre chart of 2 January is not chosen", p);

  const std::size_t chart_from = p.output().size();
  {
    const std::size_t bytes = p.output().size();
    const long long cpu = bench::cpu_ns(p.pid());
    const long long begin = now_ns();
    p.type("c");
    if (!wait_shown(p)) fail("the chart did not come", p);
    r.chart_wall = ms(p.last_output_ns() - begin) - CHART_PAUSE_MS;
    r.chart_cpu = ms(bench::cpu_ns(p.pid()) - cpu);
    r.chart_kb = static_cast<double>(p.output().size() - bytes) / 1000.0;
    if (ms(p.last_output_ns() - begin) < CHART_PAUSE_MS) fail("the chart came before its pause ended", p);
  }

  std::vector<Step> steps;
  for (int i = 0; i < 2 * o.steps; ++i) {
    steps.push_back(step(p, i < o.steps ? VTERM_KEY_LEFT : VTERM_KEY_RIGHT));
    if (i + 1 == o.steps) r.rss_first_mb = rss_mb(p.pid());
  }
  if (tell_steps) {
    std::fprintf(stderr, "%s %dx%d %dx%d, step: bytes, wall ms, CPU ms\n", k.protocol.c_str(), k.cols, k.rows,
                 k.cell_width, k.cell_height);
    for (std::size_t i = 0; i < steps.size(); ++i)
      std::fprintf(stderr, "%3zu %s %6.0f %6.2f %6.2f\n", i + 1, static_cast<int>(i) < o.steps ? "Left " : "Right",
                   steps[i].kb * 1000, steps[i].wall, steps[i].cpu);
  }
  for (const Step& s : steps) {
    r.step_kb_max = std::max(r.step_kb_max, s.kb);
    r.step_wall_max = std::max(r.step_wall_max, s.wall);
    r.step_cpu_max = std::max(r.step_cpu_max, s.cpu);
    r.step_kb_mean += s.kb / static_cast<double>(steps.size());
    r.step_wall_mean += s.wall / static_cast<double>(steps.size());
    r.step_cpu_mean += s.cpu / static_cast<double>(steps.size());
  }
  // On to many steps, left and back in the same strides.
  for (int i = 2 * o.steps; i < o.long_steps; ++i) step(p, (i / o.steps) % 2 == 0 ? VTERM_KEY_LEFT : VTERM_KEY_RIGHT);
  r.rss_last_mb = rss_mb(p.pid());
  r.hwm_mb = static_cast<double>(bench::status_kb(bench::proc_file(p.pid(), "status"), "VmHWM")) / 1024.0;
  if (check) check_chart(p, k, chart_from);

  return r;  // the harness ends the program (leaving the chart would wait its pause again)
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

const char* protocol_title(const std::string& name) {
  return name == "iterm"         ? "iTerm2"
         : name == "symbols"     ? "symbols"
         : name == "sixel"       ? "sixel"
         : name == "sixel-xterm" ? "sixel, xterm"
                                 : "kitty";
}

std::pair<int, int> size_of(const std::string& text) {
  int a = 0, b = 0;
  char x = 0;
  std::istringstream in(text);
  if (!(in >> a >> x >> b) || x != 'x' || a <= 0 || b <= 0) throw CLI::ValidationError(text + " is not WxH");
  return {a, b};
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  CLI::App app{"The chart's cost as a process: the real program in a pseudo-terminal, as a Markdown table."};
  app.add_option("--binary", o.binary, "the program to measure")->capture_default_str();
  app.add_option("--protocol", o.protocols,
                 "symbols, sixel, sixel-xterm (sixel in a terminal that names itself xterm), iterm, kitty (any of them)")
      ->delimiter(',')
      ->check(CLI::IsMember({"symbols", "sixel", "sixel-xterm", "iterm", "kitty"}))
      ->capture_default_str();
  app.add_option("--size", o.sizes, "terminals in cells, COLSxROWS")->delimiter(',')->capture_default_str();
  app.add_option("--cells", o.cells, "cells in pixels, WxH")->delimiter(',')->capture_default_str();
  app.add_option("--runs", o.runs, "runs of each, whose medians are told")->check(CLI::Range(1, 99))->capture_default_str();
  app.add_option("--steps", o.steps, "cursor steps left, then as many back")->check(CLI::Range(1, 600))->capture_default_str();
  app.add_option("--long-steps", o.long_steps, "steps in all before memory is read again")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_flag("--each", o.each, "every step of the first run on standard error");
  app.add_flag("!--no-startup", o.startup, "leave out the start-up in a terminal that answers nothing");
  CLI11_PARSE(app, argc, argv);

  if (access(o.binary.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "bench_terminal_process: %s is no program to run\n", o.binary.c_str());
    return 2;
  }
  // Without it no frame could be told whole (a kernel built without it).
  if (bench::proc_file(getpid(), "syscall").empty()) {
    std::fprintf(stderr, "bench_terminal_process: /proc/<pid>/syscall cannot be read here\n");
    return 2;
  }
  std::vector<Terminal> terminals;
  try {
    for (const std::string& proto : o.protocols)
      for (const std::string& s : o.sizes)
        for (const std::string& c : o.cells) {
          const auto [cols, rows] = size_of(s);
          const auto [cw, ch] = size_of(c);
          terminals.push_back({proto, cols, rows, cw, ch});
        }
  } catch (const CLI::Error& e) {
    return app.exit(e);
  }

  // The runs go round every terminal in turn, so that what else the machine
  // does meanwhile falls on all of them alike.
  std::vector<std::vector<Run>> runs(terminals.size());
  for (int i = 0; i < o.runs; ++i) {
    for (std::size_t t = 0; t < terminals.size(); ++t) {
      const Terminal& k = terminals[t];
      try {
        runs[t].push_back(run_once(o, k, o.each && i == 0, i == 0));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s %dx%d %dx%d: %s\n", k.protocol.c_str(), k.cols, k.rows, k.cell_width,
                     k.cell_height, e.what());
        return 1;
      }
    }
    if (o.runs > 1) std::fprintf(stderr, "run %d of %d done\n", i + 1, o.runs);
  }
  auto med = [&](std::size_t t, double Run::*field) {
    std::vector<double> v;
    for (const Run& r : runs[t]) v.push_back(r.*field);
    return median(v);
  };
  // The chart's processor time against symbols' on the same terminal, where
  // both were measured.
  auto against_symbols = [&](std::size_t t) -> std::string {
    const Terminal& k = terminals[t];
    for (std::size_t s = 0; s < terminals.size(); ++s) {
      const Terminal& b = terminals[s];
      if (s != t && b.protocol == "symbols" && b.cols == k.cols && b.rows == k.rows &&
          b.cell_width == k.cell_width && b.cell_height == k.cell_height && med(s, &Run::chart_cpu) > 0)
        return " (" + fixed(med(t, &Run::chart_cpu) / med(s, &Run::chart_cpu), 1) + "x)";
    }
    return "";
  };

  std::printf("| protocol | terminal | cells | chart CPU (x symbols) | chart wall | chart KB | step KB max / mean |"
              " step wall max / mean | step CPU max / mean | VmHWM | RSS after %d / %d steps |"
              " start-up wall (CPU) | start-up, no answers |\n",
              o.steps, std::max(o.long_steps, 2 * o.steps));
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (std::size_t t = 0; t < terminals.size(); ++t) {
    const Terminal& k = terminals[t];
    const std::string silent =
        o.startup ? fixed(med(t, &Run::silent_startup_wall), 0) + " ms of " + fixed(ANSWERS_WAIT_MS, 0) : "-";
    std::printf("| %s | %dx%d | %dx%d | %s ms%s | %s ms | %s | %s / %s | %s / %s ms | %s / %s ms | %s MB |"
                " %s / %s MB | %s ms (%s) | %s |\n",
                protocol_title(k.protocol), k.cols, k.rows, k.cell_width, k.cell_height,
                fixed(med(t, &Run::chart_cpu), 1).c_str(), against_symbols(t).c_str(),
                fixed(med(t, &Run::chart_wall), 1).c_str(), fixed(med(t, &Run::chart_kb), 1).c_str(),
                fixed(med(t, &Run::step_kb_max), 2).c_str(), fixed(med(t, &Run::step_kb_mean), 2).c_str(),
                fixed(med(t, &Run::step_wall_max), 2).c_str(), fixed(med(t, &Run::step_wall_mean), 2).c_str(),
                fixed(med(t, &Run::step_cpu_max), 2).c_str(), fixed(med(t, &Run::step_cpu_mean), 2).c_str(),
                fixed(med(t, &Run::hwm_mb), 1).c_str(), fixed(med(t, &Run::rss_first_mb), 1).c_str(),
                fixed(med(t, &Run::rss_last_mb), 1).c_str(), fixed(med(t, &Run::startup_wall), 1).c_str(),
                fixed(med(t, &Run::startup_cpu), 1).c_str(), silent.c_str());
  }
  return 0;
}
