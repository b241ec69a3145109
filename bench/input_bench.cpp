// Reading the terminal's input: what xterm sent for a minute's use of the
// program (recorded below), read by the input parser as the reads of the
// terminal deliver it. The baseline is going over the same bytes once, so
// the ratios compare across runs and machines.
//
// The decoder the parser replaced (libtermkey behind its guards) took 42 to
// 43 times the baseline on this recording and the parser 17 to 19 times,
// in three runs that had both (RelWithDebInfo, before the decoder was
// removed): the parser takes less than half the time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/terminal/input/input_parser.h"
#include "ratio_reporter.h"

namespace {

// What xterm sent for a minute's use of the program, recorded: the mouse
// moved across the screen three times with a click each, arrow and function
// keys, a name typed, Backspace, Alt-X, Esc, the mouse moved back and a
// right click. One read of the terminal each, as xterm writes them.
constexpr const char* RECORDED[] = {
    "\x1b[<35;2;8M", "\x1b[<35;4;8M", "\x1b[<35;6;8M", "\x1b[<35;8;8M", "\x1b[<35;10;8M",
    "\x1b[<35;12;9M", "\x1b[<35;14;9M", "\x1b[<35;16;9M", "\x1b[<35;18;9M", "\x1b[<35;20;9M",
    "\x1b[<35;22;9M", "\x1b[<35;24;9M", "\x1b[<35;26;9M", "\x1b[<35;28;9M", "\x1b[<35;30;9M",
    "\x1b[<35;32;10M", "\x1b[<35;34;10M", "\x1b[<35;36;10M", "\x1b[<35;38;10M", "\x1b[<35;40;10M",
    "\x1b[<35;42;10M", "\x1b[<35;44;10M", "\x1b[<35;46;10M", "\x1b[<35;48;10M", "\x1b[<35;50;10M",
    "\x1b[<35;52;10M", "\x1b[<35;54;11M", "\x1b[<35;56;11M", "\x1b[<35;58;11M", "\x1b[<35;60;11M",
    "\x1b[<35;62;11M", "\x1b[<35;64;11M", "\x1b[<35;66;11M", "\x1b[<35;68;11M", "\x1b[<35;70;11M",
    "\x1b[<35;72;11M", "\x1b[<35;74;11M", "\x1b[<35;76;12M", "\x1b[<35;78;12M", "\x1b[<0;78;12M",
    "\x1b[<0;78;12m", "\x1b[<35;2;13M", "\x1b[<35;4;13M", "\x1b[<35;6;13M", "\x1b[<35;8;13M",
    "\x1b[<35;10;13M", "\x1b[<35;12;13M", "\x1b[<35;14;13M", "\x1b[<35;16;13M", "\x1b[<35;18;13M",
    "\x1b[<35;20;14M", "\x1b[<35;22;14M", "\x1b[<35;24;14M", "\x1b[<35;26;14M", "\x1b[<35;28;14M",
    "\x1b[<35;30;14M", "\x1b[<35;32;14M", "\x1b[<35;34;14M", "\x1b[<35;36;14M", "\x1b[<35;38;14M",
    "\x1b[<35;40;14M", "\x1b[<35;42;15M", "\x1b[<35;44;15M", "\x1b[<35;46;15M", "\x1b[<35;48;15M",
    "\x1b[<35;50;15M", "\x1b[<35;52;15M", "\x1b[<35;54;15M", "\x1b[<35;56;15M", "\x1b[<35;58;15M",
    "\x1b[<35;60;15M", "\x1b[<35;62;16M", "\x1b[<35;64;16M", "\x1b[<35;66;16M", "\x1b[<35;68;16M",
    "\x1b[<35;70;16M", "\x1b[<35;72;16M", "\x1b[<35;74;16M", "\x1b[<35;76;16M", "\x1b[<35;78;16M",
    "\x1b[<0;78;16M", "\x1b[<0;78;16m", "\x1b[<35;2;17M", "\x1b[<35;4;17M", "\x1b[<35;6;18M",
    "\x1b[<35;8;18M", "\x1b[<35;10;18M", "\x1b[<35;12;18M", "\x1b[<35;14;18M", "\x1b[<35;16;18M",
    "\x1b[<35;18;18M", "\x1b[<35;20;18M", "\x1b[<35;22;18M", "\x1b[<35;24;18M", "\x1b[<35;26;18M",
    "\x1b[<35;28;19M", "\x1b[<35;30;19M", "\x1b[<35;32;19M", "\x1b[<35;34;19M", "\x1b[<35;36;19M",
    "\x1b[<35;38;19M", "\x1b[<35;40;19M", "\x1b[<35;42;19M", "\x1b[<35;44;19M", "\x1b[<35;46;19M",
    "\x1b[<35;48;19M", "\x1b[<35;50;20M", "\x1b[<35;52;20M", "\x1b[<35;54;20M", "\x1b[<35;56;20M",
    "\x1b[<35;58;20M", "\x1b[<35;60;20M", "\x1b[<35;62;20M", "\x1b[<35;64;20M", "\x1b[<35;66;20M",
    "\x1b[<35;68;20M", "\x1b[<35;70;20M", "\x1b[<35;72;21M", "\x1b[<35;74;21M", "\x1b[<35;76;21M",
    "\x1b[<35;78;21M", "\x1b[<0;78;21M", "\x1b[<0;78;21m", "\x1b[B", "\x1b[B", "\x1b[A", "\x1b[C",
    "\x1bOP", "\x1b[15~", "\x1b[1;5D", "\r", "L", "a", "k", "e", " ", "E", "r", "i", "e", "\x7f",
    "\x1bx", "\x1b", "\x1b[<35;79;16M", "\x1b[<35;76;16M", "\x1b[<35;74;16M", "\x1b[<35;71;16M",
    "\x1b[<35;69;16M", "\x1b[<35;66;16M", "\x1b[<35;64;16M", "\x1b[<35;61;16M", "\x1b[<35;59;16M",
    "\x1b[<35;56;16M", "\x1b[<35;54;16M", "\x1b[<35;51;16M", "\x1b[<35;49;16M", "\x1b[<35;46;16M",
    "\x1b[<35;44;16M", "\x1b[<35;41;16M", "\x1b[<35;39;16M", "\x1b[<35;36;16M", "\x1b[<35;34;16M",
    "\x1b[<35;31;16M", "\x1b[<35;29;16M", "\x1b[<35;26;16M", "\x1b[<35;24;16M", "\x1b[<35;21;16M",
    "\x1b[<35;19;16M", "\x1b[<35;16;16M", "\x1b[<35;14;16M", "\x1b[<35;11;16M", "\x1b[<35;9;16M",
    "\x1b[<35;6;16M", "\x1b[<35;4;16M", "\x1b[<2;4;16M", "\x1b[<2;4;16m",
};

// The recording twenty times over.
std::vector<std::string> session() {
  std::vector<std::string> reads;
  for (int round = 0; round < 20; ++round) {
    for (const char* r : RECORDED) reads.emplace_back(r);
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
