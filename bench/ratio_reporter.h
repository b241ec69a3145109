// Console output as usual, then each benchmark's time as a ratio to the
// baseline of the same run (the benchmark whose name holds "Baseline").
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration)
        times.emplace_back(r.benchmark_name(), r.GetAdjustedRealTime() * unit_ns(r.time_unit));
  }
  static double unit_ns(benchmark::TimeUnit u) {
    switch (u) {
      case benchmark::kSecond: return 1e9;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kMicrosecond: return 1e3;
      default: return 1;
    }
  }
  std::vector<std::pair<std::string, double>> times;
};

// Runs the benchmarks and prints the ratios, described by what the baseline is.
inline int run_with_ratios(int argc, char** argv, const char* baseline_text) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double base = 0;
  for (auto& [name, ns] : reporter.times)
    if (name.find("Baseline") != std::string::npos) base = ns;
  if (base > 0) {
    std::printf("\nratio to %s (%.1f us):\n", baseline_text, base / 1e3);
    for (auto& [name, ns] : reporter.times)
      std::printf("  %-40s %10.1fx  %10.3f ms\n", name.c_str(), ns / base, ns / 1e6);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
