// quillfin-report curve and chart, run as the program a script would run.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bgi/graphics.h"
#include "chart/chart_drawing.h"
#include "chart/chart_png.h"
#include "chart/graphics_mode.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "report_runner.h"

namespace {

using report_test::Outcome;
using report_test::report;

std::vector<std::string> pierre(const char* command, std::vector<std::string> more) {
  std::vector<std::string> args = {command, "--lat", "4422", "--lon", "10021", "--tz", "6",
                                   "--date", "1994-01-02"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::vector<double> curve_of(const std::string& adapter) {
  const Outcome r = report(pierre("curve", {"--adapter", adapter, "--format", "json"}));
  EXPECT_EQ(r.status, 0) << r.err;
  const nlohmann::json doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["adapter"], adapter);
  return doc["curve"].get<std::vector<double>>();
}

TEST(CurveCommand, SmoothedAndScaledForEachAdapter) {
  const std::vector<double> vga = curve_of("vga"), ega = curve_of("ega"), cga = curve_of("cga");
  ASSERT_EQ(vga.size(), 640u);
  ASSERT_EQ(ega.size(), 640u);
  ASSERT_EQ(cga.size(), 640u);
  // The smoothing leaves the two first and two last columns at 0.
  for (int x : {0, 1, 638, 639}) EXPECT_EQ(vga[x], 0.0) << x;
  double peak = 0;
  for (int x = 2; x < 638; ++x) {
    EXPECT_GT(vga[x], 0.0) << x;  // every day has a base level
    // Only the full scale differs: 366, 244 and 153 pixels.
    EXPECT_NEAR(ega[x], vga[x] * 244 / 366, 1e-3 * vga[x]) << x;
    EXPECT_NEAR(cga[x], vga[x] * 153 / 366, 1e-3 * vga[x]) << x;
    peak = std::max(peak, vga[x]);
  }
  EXPECT_GT(peak, 100.0);
}

TEST(CurveCommand, TextAndCsvHaveOneLinePerColumn) {
  const Outcome text = report(pierre("curve", {}));
  ASSERT_EQ(text.status, 0) << text.err;
  const Outcome csv = report(pierre("curve", {"--format", "csv"}));
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::istringstream t(text.out), c(csv.out);
  std::string line, csv_line;
  std::getline(c, csv_line);
  EXPECT_EQ(csv_line, "column,value");
  int n = 0;
  while (std::getline(t, line) && std::getline(c, csv_line)) {
    EXPECT_EQ(line.substr(0, line.find(' ')), std::to_string(n));
    EXPECT_EQ(csv_line, line.replace(line.find(' '), 1, ","));
    ++n;
  }
  EXPECT_EQ(n, 640);
  EXPECT_EQ(text.out.substr(0, 10), "0 0\n1 0\n2 ");
}

// The report draws the interactive chart's framebuffer: below its title row
// it is the golden image of the same chart (the title names the place by
// its coordinates here).
TEST(ChartCommand, WritesTheChartsFramebuffer) {
  struct Case {
    const char* adapter;
    const char* golden;
    int height, bios_mode;
  };
  const Case cases[] = {
      {"vga", "pierre_1994-01-02_vga.png", 480, 18},
      {"ega", "pierre_1994-01-02_ega.png", 350, 16},
      {"cga", "pierre_1994-01-02_cga.png", 200, 6},
  };
  const auto dir = std::filesystem::temp_directory_path() /
                   ("quillfin-chart-command-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (const auto& c : cases) {
    const std::string png = (dir / (std::string(c.adapter) + ".png")).string();
    const Outcome r = report(pierre("chart", {"--adapter", c.adapter, "--png", png}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    int w = 0, h = 0, gw = 0, gh = 0;
    std::vector<std::uint8_t> pixels, golden;
    std::string error;
    ASSERT_TRUE(chart::read_screen_png(png, c.bios_mode, w, h, pixels, error)) << error;
    ASSERT_TRUE(chart::read_screen_png(std::string(QUILLFIN_SOURCE_DIR) + "/tests/chart/golden/" +
                                           c.golden,
                                       c.bios_mode, gw, gh, golden, error))
        << error;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, c.height);
    ASSERT_EQ(pixels.size(), golden.size());
    const size_t below_title = 640 * 8;
    EXPECT_TRUE(std::equal(pixels.begin() + below_title, pixels.end(), golden.begin() + below_title))
        << c.adapter;
    EXPECT_FALSE(std::equal(pixels.begin(), pixels.begin() + below_title, golden.begin()));
  }

  // Without the species table the names' column is empty.
  auto name_pixels = [](const std::string& png) {
    int w = 0, h = 0, lit = 0;
    std::vector<std::uint8_t> pixels;
    std::string error;
    EXPECT_TRUE(chart::read_screen_png(png, 18, w, h, pixels, error)) << error;
    for (int y = 104; y < 200 && !pixels.empty(); ++y)
      for (int x = 520; x < 636; ++x) lit += pixels[y * 640 + x] == 10;  // light green
    return lit;
  };
  const std::string bare = (dir / "bare.png").string();
  ASSERT_EQ(report(pierre("chart", {"--no-species", "--png", bare})).status, 0);
  EXPECT_EQ(name_pixels(bare), 0);
  EXPECT_GT(name_pixels((dir / "vga.png").string()), 100);

  // The cursor line stands at column 638 from the plot's top rule to the
  // curve's base line, as the key loop starts it; --no-cursor leaves it out.
  const std::string no_cursor = (dir / "no_cursor.png").string();
  ASSERT_EQ(report(pierre("chart", {"--no-cursor", "--png", no_cursor})).status, 0);
  int w = 0, h = 0;
  std::vector<std::uint8_t> with, without;
  std::string error;
  ASSERT_TRUE(chart::read_screen_png((dir / "vga.png").string(), 18, w, h, with, error)) << error;
  ASSERT_TRUE(chart::read_screen_png(no_cursor, 18, w, h, without, error)) << error;
  int differ = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (with[y * w + x] != without[y * w + x]) {
        ++differ;
        EXPECT_EQ(x, 638) << "y " << y;
        EXPECT_TRUE(y >= 79 && y <= 446) << y;
      }
  EXPECT_EQ(differ, 446 - 79 + 1);
  std::filesystem::remove_all(dir);
}

// Past the file size limit the help, a refusal's message and the message
// of an output not written cannot be written either: each fails as it
// would anyway, and the program is not ended by the signal for it.
TEST(ChartCommand, MessagesPastTheFileSizeLimitEndNothing) {
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {{{"--help"}, 1}, {{"places", "--bogus"}, 2}, {{"places"}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    const Outcome r = report(c.args, 0);
    EXPECT_EQ(r.status, c.status) << "-1: ended by a signal";
    EXPECT_EQ(r.out + r.err, "");
  }
}

// A chart that cannot be written leaves what was at the name as it was: an
// old image on a full disk, or a link to a device (the device is written,
// the link never removed).
TEST(ChartCommand, AFailedWriteRemovesNothing) {
  char pattern[] = "/tmp/quillfin-chart-fail-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  const std::string old_png = (dir / "old.png").string();
  std::ofstream(old_png, std::ios::binary) << std::string(2000, 'o');
  const Outcome full = report(pierre("chart", {"--png", old_png}), 1024);
  EXPECT_EQ(full.status, 1);  // a failed job, as a print job that fails
  EXPECT_NE(full.err.find("\"" + old_png + "\" cannot be written: File too large"),
            std::string::npos)
      << full.err;
  EXPECT_EQ(report_test::slurp(old_png), std::string(2000, 'o'));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

  if (!std::filesystem::exists("/dev/full")) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "no /dev/full here: a full device is not tried";
  }
  const auto link = dir / "full.png";
  std::filesystem::create_symlink("/dev/full", link);
  const Outcome device = report(pierre("chart", {"--png", link.string()}));
  EXPECT_EQ(device.status, 1);
  EXPECT_NE(device.err.find("No space left on device"), std::string::npos) << device.err;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  std::filesystem::remove_all(dir);
}

TEST(ChartCommand, AnImageThatCannotBeWrittenIsAFailedJob) {
  const Outcome r = report(pierre("chart", {"--png", "/nonexistent-dir/chart.png"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("\"/nonexistent-dir/chart.png\""), std::string::npos) << r.err;
  // A file that is there in a directory that takes no new file: not "No
  // such file or directory" (nobody but root gets as far as that).
  if (::geteuid() != 0 || !std::filesystem::exists("/proc/version")) return;
  const Outcome proc = report(pierre("chart", {"--png", "/proc/version"}));
  EXPECT_EQ(proc.status, 1);
  EXPECT_NE(proc.err.find("\"/proc/version\" cannot be written: no new file can be made in its directory"),
            std::string::npos)
      << proc.err;
}

// Any year from 1900 to 2100, by the same code path as the interactive chart
// (whose tests check the titles and labels); 29 February only in a leap year.
TEST(ChartCommands, ChartsOfOtherYears) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("quillfin-chart-years-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (const char* date : {"2024-02-29", "2026-12-30", "1900-01-01", "2100-12-31"}) {
    SCOPED_TRACE(date);
    const std::string png = (dir / (std::string(date) + ".png")).string();
    const Outcome chart = report({"chart", "--place", "Pierre", "--date", date, "--png", png});
    EXPECT_EQ(chart.status, 0) << chart.err;
    EXPECT_TRUE(std::filesystem::exists(png));
    const Outcome curve = report({"curve", "--place", "Pierre", "--date", date});
    EXPECT_EQ(curve.status, 0) << curve.err;
  }
  // Another year gives another curve.
  EXPECT_NE(report({"curve", "--place", "Pierre", "--date", "2026-01-02"}).out,
            report({"curve", "--place", "Pierre", "--date", "1994-01-02"}).out);
  std::filesystem::remove_all(dir);
}

TEST(ChartCommands, BadInputIsRefused) {
  const std::vector<std::vector<std::string>> cases = {
      pierre("curve", {"--adapter", "hercules"}),
      {"curve", "--place", "Pierre", "--date", "2026-02-29"},  // not a leap year
      {"curve", "--place", "Pierre", "--date", "1899-12-31"},
      {"chart", "--place", "Pierre", "--date", "2101-01-01", "--png", "x.png"},
      pierre("chart", {}),                         // no --png
      pierre("chart", {"--png"}),
      pierre("chart", {"--png", ""}),
      {"chart", "--lat", "4422", "--png", "x.png"},
      pierre("chart", {"--png", "x.png", "--format", "json"}),  // a picture has no text format
  };
  for (const auto& args : cases) report_test::expect_refused(args);
}

// A chart of a place given by coordinates names it by them as the status
// line writes a place, degrees and minutes with the sides: its title row is
// the one the chart draws for that name.
TEST(ChartCommand, ATitleOfCoordinatesReadsAsTheStatusLineWritesThem) {
  const struct {
    const char *lat, *lon, *name;
  } cases[] = {
      {"4422", "10021", "44\xF8" "22' N, 100\xF8" "21' W"},
      {"7800", "-1500", "78\xF8" "00' N, 15\xF8" "00' E"},
      {"-3352", "-15112", "33\xF8" "52' S, 151\xF8" "12' E"},
  };
  const auto dir = std::filesystem::temp_directory_path() / ("quillfin-chart-title-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lat);
    const std::string png = (dir / "title.png").string();
    const Outcome r =
        report({"chart", "--lat", c.lat, "--lon", c.lon, "--tz", "6", "--date", "1994-01-02", "--png", png});
    ASSERT_EQ(r.status, 0) << r.err;
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    std::string error;
    ASSERT_TRUE(chart::read_screen_png(png, 18, w, h, pixels, error)) << error;

    chart::ChartRequest request;
    request.place_name = c.name;
    platform::headless::reset();
    bgi::reset_library();
    platform::set_adapter(platform::Adapter::Vga);
    chart::Chart drawn{request};
    chart::enter_graphics_mode(drawn);
    chart::draw_prediction_chart(drawn);
    const std::vector<std::uint8_t>& expected = platform::graphics().pixels;
    ASSERT_EQ(pixels.size(), expected.size());
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 640 * 8, expected.begin()));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
