// The full-screen printer job of a chart (640 x 480, 8 inches along the
// paper, height from the aspect, 1 inch offsets) for four telling models:
// the Epson LQ 24-pin (column bands), the HP LaserJet (150 dpi raster), the
// HP PaintJet (four colour planes) and the 300-dpi Ricoh. The job goes to a
// printer device that takes everything (/dev/null), so the time is the
// engine's. The baseline is one plain pass over the screen's pixels: the
// ratios say what a job costs next to merely reading the picture once.
// Goal: every job under 50 ms. The "bytes" counter is the size of one job.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <numeric>
#include <string>

#include "chart/chart_drawing.h"
#include "platform/pc.h"
#include "platform/printer_port.h"
#include "print/screen_print.h"
#include "print/printer_description.h"
#include "print/raster_dump.h"
#include "pierre_on_vga.h"
#include "ratio_reporter.h"

namespace {

std::filesystem::path work_dir;

int list_position(int id) {
  for (int i = 0; i < print::PRINTER_COUNT; ++i)
    if (print::printer_descriptions[i].id == id) return i;
  return -1;
}

void BM_Baseline_ReadScreenOnce(benchmark::State& state) {
  bench::drawn_pierre_chart();  // the chart on the screen, to print
  const auto& px = platform::graphics().pixels;
  for (auto _ : state) benchmark::DoNotOptimize(std::accumulate(px.begin(), px.end(), 0u));
}
BENCHMARK(BM_Baseline_ReadScreenOnce)->Unit(benchmark::kMicrosecond);

void BM_Job(benchmark::State& state, int id) {
  bench::drawn_pierre_chart();  // the chart on the screen, to print
  const auto& g = platform::graphics();
  const print::PixelSource source{g.width, g.height, g.pixels.data()};
  const int position = list_position(id);
  // One job into a file for its size, then the timed jobs into the device.
  print::print_chart_screen({position, "JOB.PRN"}, source, g.bios_mode);
  const auto bytes = std::filesystem::file_size("JOB.PRN");
  for (auto _ : state) {
    const print::RasterResult printed = print::print_chart_screen({position, "LPT1"}, source, g.bios_mode);
    if (!printed.ok()) {
      state.SkipWithError(print::raster_error_text(printed.error));
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_Job, EpsonLq24Pin, 51)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Job, HpLaserJet, 65)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Job, HpPaintJet, 103)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Job, Ricoh300, 114)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The jobs' files and the device live in a folder of the bench's own.
  char pattern[] = "/tmp/quillfin-print-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  work_dir = pattern;
  std::filesystem::current_path(work_dir);
  std::filesystem::create_symlink("/dev/null", work_dir / "lp0");
  platform::set_device_root(work_dir.string());
  int rc = bench::run_with_ratios(argc, argv, "one pass over the screen's pixels");
  std::filesystem::current_path("/");
  std::filesystem::remove_all(work_dir);
  return rc;
}
