// 'P' on the chart prints the screen with the chosen printer and port; a job
// that fails says so in the status band.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "chart/graphics_mode.h"
#include "chart_fixture.h"
#include "print/print_fixture.h"

namespace {

using namespace chart_test;
namespace hl = platform::headless;

class ChartPrint : public print_test::InTempDir {
 protected:
  void run(const selection::PrinterChoice& choice, std::vector<std::function<void()>> steps) {
    run_chart(std::move(steps), choice);
  }
};

TEST_F(ChartPrint, PPrintsTheChartIntoTheFileOfTheDate) {
  print_test::Picture shown_picture;
  run({56, "F0102.DAT"}, {  // HP LaserJet
      [&] {
        const auto& g = platform::graphics();
        shown_picture = {g.width, g.height, g.pixels};
        hl::key('p');
      },
      [&] {
        ASSERT_TRUE(std::filesystem::exists("F0102.DAT"));
        print_test::RasterResult r = print_test::decode_pcl(read_file("F0102.DAT"), 900);
        ASSERT_TRUE(r.ok) << r.error;
        const print_test::DotImage want = print_test::turned_and_scaled(
            shown_picture, 0, 0, 639, 479, 1200, 900, [](int c) { return c >= 8 ? 1 : 0; });
        ASSERT_EQ(r.image.rows, want.rows);
        EXPECT_EQ(r.image.dots, want.dots);
        EXPECT_GT(std::count(want.dots.begin(), want.dots.end(), 1), 10000);  // the chart is there
        hl::key(27);
      },
  });
}

// Remembers the texts on the graphics screen whenever the program pauses.
struct TextRecorder : hl::HeadlessFrontEnd {
  std::vector<std::string> seen;
  void sleep_ms(int ms) override {
    for (const auto& t : platform::graphics().texts) seen.push_back(t.text);
    HeadlessFrontEnd::sleep_ms(ms);
  }
};

TEST_F(ChartPrint, AFailedJobIsShownAndTheChartStays) {
  std::filesystem::create_directory("F0102.DAT");  // cannot be created
  select(PIERRE, 0, 2);
  chart_test::chart.request.printer = {56, "F0102.DAT"};
  enter(platform::Adapter::Vga);
  TextRecorder recorder;
  platform::set_front_end(&recorder);
  int step = 0;
  long slept = 0;
  recorder.on_wait = [&] {
    if (step == 0) {
      slept = recorder.slept_ms;
      hl::key('p');
    }
    if (step == 1) {
      EXPECT_EQ(recorder.slept_ms - slept, 2000);  // the message stood for two seconds
      hl::key(27);
    }
    ++step;
  };
  chart::run_prediction_chart(chart_test::chart);
  platform::set_front_end(nullptr);
  EXPECT_EQ(step, 2);
  EXPECT_NE(std::find(recorder.seen.begin(), recorder.seen.end(),
                      "Printing failed: the output cannot be opened or created"),
            recorder.seen.end());
  EXPECT_TRUE(std::filesystem::is_directory("F0102.DAT"));
}

}  // namespace
