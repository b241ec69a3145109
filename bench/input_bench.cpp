// Reading the terminal's input: a recorded kind of session (the mouse moved
// over the menus in bursts of motion reports, clicks, arrow and function
// keys, a name typed, Esc) read by the input parser, as the reads of a
// terminal deliver it. The baseline is going over the same bytes once, so
// the ratios compare across runs and machines.
//
// The decoder the parser replaced (libtermkey behind its guards) took 22.8
// times the baseline on this session and the parser 11.5 times, measured
// in one run before the decoder was removed: half the time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/terminal/input/input_parser.h"
#include "ratio_reporter.h"

namespace {

// One read of the terminal each.
std::vector<std::string> session() {
  std::vector<std::string> reads;
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 120; ++i) {
      std::string burst;
      for (int k = 0; k < 1 + i % 3; ++k) {
        const int col = 1 + (i * 3 + k) % 80, row = 1 + (i / 7 + round) % 25;
        burst += "\x1b[<35;" + std::to_string(col) + ";" + std::to_string(row) + "M";
      }
      reads.push_back(burst);
    }
    reads.push_back("\x1b[<0;40;12M");
    reads.push_back("\x1b[<0;40;12m");
    for (const char* key : {"\x1b[B", "\x1b[B", "\x1b[A", "\x1b[C", "\x1bOP", "\x1b[15~", "\x1b[1;5D", "\r"}) reads.push_back(key);
    for (const char c : std::string("Lake Erie")) reads.push_back(std::string(1, c));
    reads.push_back("\x7f");
    reads.push_back("\x1bx");
    reads.push_back("\x1b");  // a lone Esc: held, then let go
  }
  return reads;
}

std::size_t session_bytes(const std::vector<std::string>& reads) {
  std::size_t n = 0;
  for (const auto& r : reads) n += r.size();
  return n;
}

void BM_Input_Baseline_GoingOverTheBytes(benchmark::State& state) {
  const auto reads = session();
  for (auto _ : state) {
    std::size_t escs = 0;
    for (const auto& r : reads) escs += static_cast<std::size_t>(std::count(r.begin(), r.end(), '\x1b'));
    benchmark::DoNotOptimize(escs);
  }
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * session_bytes(reads)));
}
BENCHMARK(BM_Input_Baseline_GoingOverTheBytes);

void BM_Input_Parser(benchmark::State& state) {
  const auto reads = session();
  std::size_t events = 0;
  for (auto _ : state) {
    platform::terminal::InputParser p;
    long long now = 0;
    for (const auto& r : reads) {
      p.push(r, now += 40);
      events += p.take().size();
      if (p.held_ms() >= 0) events += p.flush(now += p.held_ms()).size();
    }
  }
  benchmark::DoNotOptimize(events);
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * session_bytes(reads)));
}
BENCHMARK(BM_Input_Parser);

}  // namespace

int main(int argc, char** argv) { return bench::run_with_ratios(argc, argv, "going over the bytes once"); }
