// Our graphics library's drawing operations (presenting pictures to a
// terminal is graphics_view_bench's). The baseline is one pass over the
// framebuffer (summing its bytes): every ratio says how many such passes an
// operation costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <numeric>
#include <utility>
#include <vector>

#include "bgi/graphics.h"
#include "platform/pc.h"
#include "ratio_reporter.h"

namespace {

// Each benchmark calls this before its timed loop, so none inherits the write mode, font or pixels
// of the one before. The adapter is set before initgraph because DETECT picks the driver from the
// hardware present.
void open_vga() {
  platform::reset_machine();
  bgi::reset_library();
  bgi::registerfarbgidriver(&bgi::EGAVGA_DRIVER_IMAGE);
  bgi::registerfarbgifont(&bgi::TRIPLEX_FONT_IMAGE);
  bgi::registerfarbgifont(&bgi::SMALL_FONT_IMAGE);
  bgi::registerfarbgifont(&bgi::SANS_SERIF_FONT_IMAGE);
  platform::set_adapter(platform::Adapter::Vga);
  int driver = bgi::DETECT, mode = 0;
  bgi::initgraph(driver, mode, "");
}

// Frame, banner, bands, ticks, texts and a curve, as the chart has them.
void draw_chart_like() {
  // Clearing first matters on repeated calls: the XOR lines below would otherwise erase those of
  // the previous pass.
  bgi::cleardevice();
  bgi::setcolor(bgi::WHITE);
  bgi::settextjustify(bgi::CENTER_TEXT, bgi::TOP_TEXT);
  bgi::outtextxy(320, 0, "Chart of Pierre Predictions { 1994 }");
  bgi::rectangle(0, 10, 639, 479);
  bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 4);
  bgi::outtextxy(320, 16, "Quillfin Prediction");
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 1);
  bgi::setcolor(bgi::YELLOW);
  bgi::line(1, 79, 638, 79);
  bgi::setwritemode(bgi::XOR_PUT);
  for (int x = 1; x < 639; ++x) {
    // Column 20 gets a short tick (80 to 84), column 40 a long one (80 to 89).
    if (x % 20 == 0) bgi::line(x, 80, x, x % 40 == 0 ? 89 : 84);
    if ((x / 120) % 2 == 0) bgi::line(x, 448, x, 457);
    // Columns 100-199, 300-399 and 500-599 get the red band; yellow is put back for the next
    // column's tick and upper band.
    if ((x / 100) % 2 == 1) {
      bgi::setcolor(bgi::LIGHTRED);
      bgi::line(x, 458, x, 467);
      bgi::setcolor(bgi::YELLOW);
    }
  }
  // Back to plain writing before the curve, whose consecutive segments share end points that XOR
  // would cancel.
  bgi::setwritemode(bgi::COPY_PUT);
  for (int x = 0; x < 640; x += 160) bgi::outtextxy(x + 40, 449, " 6:30");
  bgi::setcolor(bgi::LIGHTGREEN);
  bgi::settextjustify(bgi::LEFT_TEXT, bgi::TOP_TEXT);
  for (int i = 0; i < 8; ++i) bgi::outtextxy(3, 80 + 46 * i, "100.0");
  bgi::setcolor(bgi::WHITE);
  bgi::moveto(1, 446);
  // A repeatable jagged curve between rows 197 and 296: x = 1 gives 7919 % 300 = 119, then 39, so
  // row 257.
  for (int x = 1; x < 639; ++x) bgi::lineto(x, 446 - (x * 7919 % 300) / 3 - 150);
}

void BM_Baseline_FramebufferPass(benchmark::State& state) {
  open_vga();
  draw_chart_like();
  const auto& px = platform::graphics().pixels;
  for (auto _ : state) benchmark::DoNotOptimize(std::accumulate(px.begin(), px.end(), 0u));
}
BENCHMARK(BM_Baseline_FramebufferPass);

void BM_Lines_640Vertical(benchmark::State& state) {
  open_vga();
  bgi::setwritemode(bgi::XOR_PUT);
  for (auto _ : state)
    for (int x = 0; x < 640; ++x) bgi::line(x, 100, x, 400);
}
BENCHMARK(BM_Lines_640Vertical);

void BM_Bar_FullScreen(benchmark::State& state) {
  open_vga();
  bgi::setfillstyle(bgi::EMPTY_FILL, 0);
  for (auto _ : state) bgi::bar(0, 0, 639, 479);
}
BENCHMARK(BM_Bar_FullScreen);

void BM_Text_TriplexBanner(benchmark::State& state) {
  open_vga();
  bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 4);
  for (auto _ : state) {
    bgi::outtextxy(100, 16, "Quillfin Prediction");
    // Inside the timed loop, so its cost counts too; it keeps recorded texts from carrying over
    // into the next iteration.
    platform::graphics().texts.clear();
  }
}
BENCHMARK(BM_Text_TriplexBanner);

void BM_DrawChartLike(benchmark::State& state) {
  open_vga();
  for (auto _ : state) draw_chart_like();
}
BENCHMARK(BM_DrawChartLike);

}  // namespace

int main(int argc, char** argv) {
  // The baseline is found by "Baseline" in its name; if a filter leaves it out, no ratios are
  // printed.
  return bench::run_with_ratios(argc, argv, "one framebuffer pass");
}
