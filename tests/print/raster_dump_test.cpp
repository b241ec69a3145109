// The dump engine's byte streams decoded back into dot images, which must
// show the screen picture turned a quarter turn and scaled.
#include "print/raster_dump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "print/output_port.h"
#include "print/printer_description.h"
#include "print_fixture.h"

namespace print {
namespace {

using namespace std::string_literals;
using print_test::DotImage;
using print_test::Picture;

constexpr std::array<std::uint8_t, 16> BRIGHT_INKED = {0, 0, 0, 0, 0, 0, 0, 0,
                                                       1, 1, 1, 1, 1, 1, 1, 1};

int one_ink(int colour) { return colour >= 8 ? 1 : 0; }

class RasterDump : public print_test::InTempDir {
 protected:
  struct Job {
    int id;
    int mode = 18;
    int x1 = 0, y1 = 0, x2 = 639, y2 = 479;
    int width = 800, height = 0, left = 100, top = 100;
    std::string output = "OUT.PRN";
  };
  // Runs the job over the picture; returns what was written.
  std::string run(const Job& j, const Picture& p) {
    result_ = raster_print({.printer_id = j.id,
                            .output = j.output,
                            .picture = {p.width, p.height, p.pixels.data()},
                            .bios_mode = j.mode,
                            .ink_map = BRIGHT_INKED,
                            .x1 = j.x1, .y1 = j.y1, .x2 = j.x2, .y2 = j.y2,
                            .width = j.width, .height = j.height, .left = j.left, .top = j.top});
    return read_file(j.output);
  }
  RasterResult result_{-1};
};

// Compares two dot images and reports the first differing dot.
::testing::AssertionResult same_image(const DotImage& got, const DotImage& want) {
  if (got.rows != want.rows || got.cols != want.cols)
    return ::testing::AssertionFailure() << "size " << got.rows << "x" << got.cols << ", want "
                                         << want.rows << "x" << want.cols;
  for (int r = 0; r < want.rows; ++r)
    for (int c = 0; c < want.cols; ++c)
      if (got.at(r, c) != want.at(r, c))
        return ::testing::AssertionFailure() << "dot row " << r << " column " << c << ": "
                                             << got.at(r, c) << ", want " << want.at(r, c);
  return ::testing::AssertionSuccess();
}

TEST_F(RasterDump, EpsonLq24PinFullScreen) {
  const Picture pic = print_test::noise_picture(640, 480);
  const std::string s = run({.id = 51}, pic);
  ASSERT_EQ(result_.error, 0);
  // Reset, the left margin of 15 columns and 15 line feeds, 24/180 inch spacing.
  const std::string head = "\033@\r\033g\033l\x0f\033A\004" + std::string(15, '\n') + "\0333\030";
  ASSERT_EQ(s.substr(0, head.size()), head);
  EXPECT_EQ(s.substr(head.size(), 5), "\033*'\x38\x04");  // ESC * 39, 1080 low byte first
  const std::string tail = "\0333$\f\033@\r";
  ASSERT_GE(s.size(), tail.size());
  EXPECT_EQ(s.substr(s.size() - tail.size()), tail);
  // 60 bands of head (5), 3240 bytes, CR LF.
  EXPECT_EQ(s.size(), head.size() + 60 * (5 + 3240 + 2) + tail.size());

  print_test::EscpResult r = print_test::decode_escp(s, 1080);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.bands, 60);
  for (std::size_t b = 0; b < r.band_columns.size(); ++b) {
    EXPECT_EQ(r.band_columns[b], 1080);
    EXPECT_EQ(r.band_bytes[b], 3240u);
  }
  EXPECT_TRUE(same_image(r.image, print_test::turned_and_scaled(pic, 0, 0, 639, 479, 1440, 1080, one_ink)));
}

TEST_F(RasterDump, FirstDotRowIsTheScreensRightEdge) {
  Picture pic = print_test::noise_picture(640, 480, 1);  // all colour 0
  for (int y = 0; y < 480; ++y) pic.pixels[static_cast<std::size_t>(y) * 640 + 639] = 15;
  print_test::EscpResult r = print_test::decode_escp(run({.id = 51}, pic), 1080);
  ASSERT_TRUE(r.ok) << r.error;
  for (int c = 0; c < 1080; ++c) {
    ASSERT_EQ(r.image.at(0, c), 1) << c;
    ASSERT_EQ(r.image.at(1, c), 1) << c;  // 2.25 dots a pixel
    ASSERT_EQ(r.image.at(3, c), 0) << c;
    ASSERT_EQ(r.image.at(1439, c), 0) << c;
  }
}

TEST_F(RasterDump, HpLaserJetRasterRows) {
  const Picture pic = print_test::noise_picture(640, 480);
  const std::string s = run({.id = 65}, pic);
  ASSERT_EQ(result_.error, 0);
  const std::string head = "\033*t150R\033*p300x\033*p300Y\033*r1A";
  ASSERT_EQ(s.substr(0, head.size()), head);
  EXPECT_EQ(s.size(), head.size() + 1200 * (7 + 113) + "\033*rB\f\033E"s.size());
  print_test::RasterResult r = print_test::decode_pcl(s, 904);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.planes_per_row.size(), 1200u);
  for (int n : r.bytes_per_plane) ASSERT_EQ(n, 113);
  for (int planes : r.planes_per_row) ASSERT_EQ(planes, 1);
  // 900 dots across; the four bits after them stay blank.
  DotImage want = print_test::turned_and_scaled(pic, 0, 0, 639, 479, 1200, 900, one_ink);
  DotImage got{1200, 900, {}};
  for (int row = 0; row < 1200; ++row) {
    for (int c = 0; c < 900; ++c) got.dots.push_back(r.image.at(row, c));
    for (int c = 900; c < 904; ++c) ASSERT_EQ(r.image.at(row, c), 0) << row;
  }
  EXPECT_TRUE(same_image(got, want));
  EXPECT_EQ(r.commands.back(), "E");
}

TEST_F(RasterDump, EpsonMx80Bands) {
  const Picture pic = print_test::noise_picture(640, 480);
  const std::string s = run({.id = 52}, pic);
  ASSERT_EQ(result_.error, 0);
  EXPECT_EQ(s.substr(0, 3), "\033A\010");  // no reset, no position: 8/72 inch spacing first
  print_test::EscpResult r = print_test::decode_escp(s, 360);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.bands, 72);
  for (int n : r.band_columns) ASSERT_EQ(n, 360);
  EXPECT_TRUE(same_image(r.image, print_test::turned_and_scaled(pic, 0, 0, 639, 479, 576, 360, one_ink)));
  EXPECT_EQ(s.substr(s.size() - 5), "\0332\f\033@");
}

TEST_F(RasterDump, PaintJetSendsFourColourPlanes) {
  const Picture pic = print_test::noise_picture(640, 480);
  const std::string s = run({.id = 103}, pic);
  ASSERT_EQ(result_.error, 0);
  EXPECT_EQ(s.substr(0, 15), "\033*t180R\033*r4U\033*v");  // <U1> sends 4
  print_test::RasterResult r = print_test::decode_pcl(s, 1080);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.planes_per_row.size(), 1440u);
  for (int planes : r.planes_per_row) ASSERT_EQ(planes, 4);  // V, V, V, then W
  for (int n : r.bytes_per_plane) ASSERT_EQ(n, 135);
  EXPECT_TRUE(same_image(r.image, print_test::turned_and_scaled(pic, 0, 0, 639, 479, 1440, 1080,
                                                                [](int c) { return c; })));
  // 1 inch from the left and the top in 720ths.
  EXPECT_NE(std::find(r.commands.begin(), r.commands.end(), "&a720h"), r.commands.end());
}

// Toshiba 1351 in 8-pin mode packs 6 dots to a byte: bytes run on across
// column boundaries, and the dots of an incomplete last byte are dropped.
TEST_F(RasterDump, SixDotsPerByteAcrossColumns) {
  const Picture pic = print_test::noise_picture(640, 480);
  // 101 hundredths across at 180 dpi: 182 columns, 1456 dots a band = 242
  // bytes and 4 dots left over.
  const std::string s = run({.id = 134, .width = 400, .height = 101}, pic);
  ASSERT_EQ(result_.error, 0);
  print_test::Reader in{s};
  ASSERT_TRUE(in.take("\033L02"));
  DotImage got{720, 182, std::vector<int>(720 * 182)};
  for (int band = 0; band < 90; ++band) {
    ASSERT_TRUE(in.take("\033;0182")) << band;
    int dot = 0;
    for (int k = 0; k < 242; ++k) {
      int v = in.byte();
      ASSERT_EQ(v & 0xC0, 0);  // six dots in the low bits
      for (int bit = 5; bit >= 0; --bit, ++dot) {
        int col = dot / 8, pin = dot % 8;
        got.dots[static_cast<std::size_t>(band * 8 + pin) * 182 + col] = (v >> bit) & 1;
      }
    }
    ASSERT_TRUE(in.take("\r\n")) << band;
  }
  EXPECT_TRUE(in.take("\033L08\f\033\032I"));
  EXPECT_TRUE(in.done());
  DotImage want = print_test::turned_and_scaled(pic, 0, 0, 639, 479, 720, 182, one_ink);
  for (int band = 0; band < 90; ++band)  // the dropped dots: pins 4..7 of the last column
    for (int pin = 4; pin < 8; ++pin) want.dots[static_cast<std::size_t>(band * 8 + pin) * 182 + 181] = 0;
  EXPECT_TRUE(same_image(got, want));
}

TEST_F(RasterDump, SevenInkPassesSelectEachInk) {
  const Picture pic = print_test::noise_picture(640, 480);
  const std::string s = run({.id = 44}, pic);
  ASSERT_EQ(result_.error, 0);
  print_test::EscpResult r = print_test::decode_escp(s, 1080);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.band_columns.size(), 60u * 7);
  EXPECT_EQ(r.bands, 60);
  // Each pass ends with CR; inks 0..6 in order within the band.
  const std::string first_pass_end = "\r\033r\001\033*'";
  EXPECT_NE(s.find(first_pass_end), std::string::npos);
  EXPECT_TRUE(same_image(r.image, print_test::turned_and_scaled(pic, 0, 0, 639, 479, 1440, 1080, [](int c) {
    return ink_of_colour[c] == 7 ? 0 : ink_of_colour[c] + 1;
  })));
}

TEST_F(RasterDump, RectangleCornersInAnyOrderAndAutomaticWidth) {
  const Picture pic = print_test::noise_picture(640, 480);
  struct Case {
    int x1, y1, x2, y2, width, height;
    int rows, cols;  // dots down and across the paper
  };
  const Case cases[] = {
      {300, 200, 100, 50, 300, 0, 450, 338},   // height from the aspect: 225.37 -> 225
      {100, 50, 300, 200, 300, 0, 450, 338},
      {100, 50, 300, 200, 0, 225, 449, 338},   // width from the aspect: 299.6 -> 299
      {-20, 400, 700, 900, 200, 100, 300, 150},  // clipped to the screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1));
    const std::string s = run({.id = 65, .x1 = c.x1, .y1 = c.y1, .x2 = c.x2, .y2 = c.y2, .width = c.width,
                               .height = c.height},
                              pic);
    ASSERT_EQ(result_.error, 0);
    print_test::RasterResult r = print_test::decode_pcl(s, c.cols);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.planes_per_row.size(), static_cast<std::size_t>(c.rows));
    EXPECT_EQ(r.bytes_per_plane.front(), (c.cols + 7) / 8);
    int x1 = std::clamp(std::min(c.x1, c.x2), 0, 639), x2 = std::clamp(std::max(c.x1, c.x2), 0, 639);
    int y1 = std::clamp(std::min(c.y1, c.y2), 0, 479), y2 = std::clamp(std::max(c.y1, c.y2), 0, 479);
    EXPECT_TRUE(same_image(r.image, print_test::turned_and_scaled(pic, x1, y1, x2, y2, c.rows, c.cols, one_ink)));
  }
}

// The full screen at width 800 prints 8 by 6 inches on every adapter.
TEST_F(RasterDump, EveryVideoModeGivesTheSamePaperSize) {
  struct Case {
    int mode, width, height;
    int (*dot)(int);
  };
  const Case cases[] = {
      {18, 640, 480, one_ink},
      {16, 640, 350, one_ink},
      {14, 640, 200, one_ink},
      {13, 320, 200, one_ink},
      {17, 640, 480, one_ink},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    const Picture pic = print_test::noise_picture(c.width, c.height);
    const std::string s = run({.id = 65, .mode = c.mode, .x2 = c.width - 1, .y2 = c.height - 1}, pic);
    ASSERT_EQ(result_.error, 0);
    print_test::RasterResult r = print_test::decode_pcl(s, 900);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.planes_per_row.size(), 1200u);
    EXPECT_TRUE(same_image(r.image, print_test::turned_and_scaled(pic, 0, 0, c.width - 1, c.height - 1,
                                                                  1200, 900, c.dot)));
  }
}

TEST_F(RasterDump, CgaLayoutsReadTheirColours) {
  // Mode 6 holds one bit a pixel (any drawn colour reads as 1); modes 4 and
  // 5 two bits (colour AND 3). Print with colours 1 and 3 inked.
  const Picture pic = print_test::noise_picture(640, 200);
  std::array<std::uint8_t, 16> map{};
  map[1] = map[3] = 1;
  struct Case {
    int mode, width;
    int (*dot)(int);
  };
  const Case cases[] = {
      {6, 640, [](int c) { return c != 0 ? 1 : 0; }},
      {4, 320, [](int c) { return (c & 3) == 1 || (c & 3) == 3 ? 1 : 0; }},
      {5, 320, [](int c) { return (c & 3) == 1 || (c & 3) == 3 ? 1 : 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    ASSERT_EQ(raster_print({.printer_id = 65,
                            .output = "OUT.PRN",
                            .picture = {640, 200, pic.pixels.data()},
                            .bios_mode = c.mode,
                            .ink_map = map,
                            .x2 = c.width - 1, .y2 = 199,
                            .width = 800}).error, 0);
    print_test::RasterResult r = print_test::decode_pcl(read_file("OUT.PRN"), 900);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(same_image(r.image, print_test::turned_and_scaled(pic, 0, 0, c.width - 1, 199, 1200, 900, c.dot)));
  }
  EXPECT_FALSE(raster_mode_supported(3));
  EXPECT_FALSE(raster_mode_supported(19));
}

TEST_F(RasterDump, FailuresAndTheirCodes) {
  const Picture pic = print_test::noise_picture(640, 480);
  const RasterJob job{.printer_id = 65,
                      .output = "OUT.PRN",
                      .picture = {640, 480, pic.pixels.data()},
                      .ink_map = BRIGHT_INKED,
                      .x2 = 639, .y2 = 479,
                      .width = 800, .left = 100, .top = 100};
  auto with = [&](int id, const char* output) {
    RasterJob j = job;
    j.printer_id = id;
    j.output = output;
    return raster_print(j).error;
  };

  // No such model, and a mode the engine does not read.
  EXPECT_EQ(with(59, "OUT.PRN"), RASTER_NO_DESCRIPTION);
  RasterJob text_mode = job;
  text_mode.bios_mode = 3;
  EXPECT_EQ(raster_print(text_mode).error, RASTER_UNSUPPORTED_MODE);
  EXPECT_FALSE(std::filesystem::exists("OUT.PRN"));

  // A directory as the output: nothing is written.
  std::filesystem::create_directory("F0615.DAT");
  EXPECT_EQ(with(65, "F0615.DAT"), RASTER_CANNOT_CREATE);

  // A name reaching outside the current folder is refused the same way.
  for (const char* name : {"../OUT.PRN", "/tmp/OUT.PRN", "..", ""})
    EXPECT_EQ(with(65, name), RASTER_CANNOT_CREATE) << name;
  EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "OUT.PRN"));

  // Okidata ML192 begins its graphics with an undefined token: the job runs
  // to its end but nothing is written, and a failed job makes no file.
  EXPECT_EQ(with(96, "OUT.PRN"), RASTER_TEMPLATE);
  EXPECT_FALSE(std::filesystem::exists("OUT.PRN"));

  // The next job does not inherit the failure.
  EXPECT_EQ(with(65, "OUT.PRN"), 0);
  EXPECT_TRUE(std::filesystem::exists("OUT.PRN"));

  // A port that is missing is never created.
  platform::set_device_root(dir_.string());
  EXPECT_EQ(with(65, "COM3"), RASTER_CANNOT_CREATE);
  EXPECT_FALSE(std::filesystem::exists("ttyS2"));
  EXPECT_FALSE(std::filesystem::exists("COM3"));

  // A device that takes nothing: the first full buffer fails the job.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here: a full device is not tried";
  std::filesystem::create_symlink("/dev/full", "lp0");
  EXPECT_EQ(with(65, "LPT1"), RASTER_SHORT_WRITE);
}

// A job is the same whatever ran before it: nothing of one job (its model,
// picture, mode or inks) is kept for the next.
TEST_F(RasterDump, JobsKeepNothing) {
  const Picture noise = print_test::noise_picture(640, 480);
  const RasterJob first{.printer_id = 51,
                        .output = "A1.PRN",
                        .picture = {640, 480, noise.pixels.data()},
                        .ink_map = BRIGHT_INKED,
                        .x2 = 639, .y2 = 479,
                        .width = 800, .left = 100, .top = 100};
  ASSERT_EQ(raster_print(first).error, 0);
  const RasterJob other{.printer_id = 65,
                        .output = "B.PRN",
                        .picture = {640, 200, noise.pixels.data()},
                        .bios_mode = 6,
                        .x2 = 639, .y2 = 199,
                        .width = 400};
  ASSERT_EQ(raster_print(other).error, 0);
  RasterJob again = first;
  again.output = "A2.PRN";
  ASSERT_EQ(raster_print(again).error, 0);
  EXPECT_EQ(read_file("A2.PRN"), read_file("A1.PRN"));
}

TEST_F(RasterDump, PortStatus) {
  platform::set_device_root(dir_.string());
  EXPECT_EQ(printer_port_status(0), 256);  // no device: nothing answers
  std::ofstream("lp1") << "";               // a device without a status request
  EXPECT_EQ(printer_port_status(1), 256 + 0x90);
  EXPECT_EQ(printer_port_status(3), 0);
  EXPECT_EQ(printer_port_status(-1), 0);
}

}  // namespace
}  // namespace print
