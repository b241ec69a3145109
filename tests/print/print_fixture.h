// What the print tests share: a fresh folder as the current directory (the
// engine writes its output there), synthetic screen pictures, and decoders
// that rebuild the dot image from a printer's byte stream.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/printer_port.h"

namespace print_test {

// Dots down the paper (rows) by dots across it (columns); a value per dot.
struct DotImage {
  int rows = 0, cols = 0;
  std::vector<int> dots;
  int at(int r, int c) const {
    return r < rows && c < cols ? dots[static_cast<std::size_t>(r) * cols + c] : 0;
  }
  void ensure_rows(int n) {
    if (n <= rows) return;
    dots.resize(static_cast<std::size_t>(n) * cols, 0);
    rows = n;
  }
  void set(int r, int c, int v) {
    ensure_rows(r + 1);
    dots[static_cast<std::size_t>(r) * cols + c] = v;
  }
};

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  int at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Every pixel its own colour from a small hash, so a dot taken from the
// wrong pixel shows.
inline Picture noise_picture(int width, int height, int colours = 16) {
  Picture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
  std::uint32_t h = 2166136261u;
  for (auto& px : p.pixels) {
    h = (h ^ 0x9e3779b9u) * 16777619u;
    h ^= h >> 13;
    px = static_cast<std::uint8_t>((h >> 7) % colours);
  }
  return p;
}

// The picture as the printer should show it: a quarter turn (dot row d shows
// the screen column counted from the right edge) and scaled to rows x cols
// dots, each dot the nearest pixel, with `value` turning a colour into a dot.
template <typename F>
DotImage turned_and_scaled(const Picture& p, int x1, int y1, int x2, int y2, int rows, int cols,
                           F value) {
  DotImage img{rows, cols, std::vector<int>(static_cast<std::size_t>(rows) * cols)};
  const double sw = x2 - x1 + 1, sh = y2 - y1 + 1;
  const double scale_x = std::round(rows * 1000.0 / sw), scale_y = std::round(cols * 1000.0 / sh);
  for (int d = 0; d < rows; ++d) {
    int x = x1 + static_cast<int>(std::round((rows - 1 - d) * 1000.0 / scale_x));
    if (x > x2) x = x2;
    for (int j = 0; j < cols; ++j) {
      int y = y1 + static_cast<int>(std::round(j * 1000.0 / scale_y));
      if (y > y2) y = y2;
      img.dots[static_cast<std::size_t>(d) * cols + j] = value(p.at(x, y));
    }
  }
  return img;
}

// Runs each test in a fresh empty folder.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quillfin-print-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    platform::set_device_root("/dev");
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }
  static std::string read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  std::filesystem::path dir_, old_dir_;
};

// A cursor over a byte stream for the decoders.
struct Reader {
  const std::string& s;
  std::size_t i = 0;
  bool done() const { return i >= s.size(); }
  int byte() { return i < s.size() ? static_cast<unsigned char>(s[i++]) : -1; }
  bool take(std::string_view lit) {
    if (s.compare(i, lit.size(), lit) != 0) return false;
    i += lit.size();
    return true;
  }
};

// ESC/P-style column graphics. Understands ESC "*" m n1 n2 (m 39: 24 pins,
// 3 bytes a column; m 0..7: 8 pins), ESC "K"/"L" n1 n2 (8 pins), ESC "r" k
// (ink), CR, LF (next band), and skips the setup commands listed. Each band
// is `band_rows` dot rows; values per dot are 1, or ink + 1 with inks.
struct EscpResult {
  DotImage image;
  int bands = 0;
  std::vector<int> band_columns;  // the count of each graphics command
  std::vector<std::size_t> band_bytes;
  bool ok = true;
  std::string error;
};

inline EscpResult decode_escp(const std::string& s, int cols) {
  EscpResult r;
  r.image.cols = cols;
  Reader in{s};
  int band = 0, ink = -1;
  bool band_has_data = false;
  auto fail = [&](const std::string& e) {
    r.ok = false;
    r.error = e + " at byte " + std::to_string(in.i);
  };
  while (!in.done() && r.ok) {
    int b = in.byte();
    if (b == '\r' || b == '\f') continue;
    if (b == '\n') {
      if (band_has_data) ++band;
      band_has_data = false;
      continue;
    }
    if (b != 27) {
      fail("unexpected byte " + std::to_string(b));
      break;
    }
    int c = in.byte();
    int pins = 0, bytes_per_col = 0;
    switch (c) {
      case '@': continue;
      case 'g': continue;
      case '2': continue;
      case 'l':
      case 'A':
      case '3':
        in.byte();
        continue;
      case 'r':
        ink = in.byte();
        continue;
      case 'K':
      case 'L':
        pins = 8, bytes_per_col = 1;
        break;
      case '*': {
        int m = in.byte();
        if (m == 39) pins = 24, bytes_per_col = 3;
        else if (m >= 0 && m <= 7) pins = 8, bytes_per_col = 1;
        else fail("graphics mode " + std::to_string(m));
        break;
      }
      default: fail("ESC " + std::to_string(c)); continue;
    }
    if (!r.ok) break;
    int n1 = in.byte(), n2 = in.byte();
    int n = n1 + 256 * n2;
    r.band_columns.push_back(n);
    r.band_bytes.push_back(static_cast<std::size_t>(n) * bytes_per_col);
    if (ink < 0 || ink == 0) ++r.bands;
    for (int col = 0; col < n; ++col) {
      for (int k = 0; k < bytes_per_col; ++k) {
        int v = in.byte();
        if (v < 0) {
          fail("stream ends inside graphics");
          break;
        }
        for (int bit = 0; bit < 8; ++bit) {
          if (!(v & (0x80 >> bit))) continue;
          int row = band * pins + k * 8 + bit;
          if (col < cols) r.image.set(row, col, ink < 0 ? 1 : ink + 1);
        }
      }
    }
    // Make sure the band's rows exist even when blank.
    r.image.ensure_rows((band + 1) * pins);
    band_has_data = true;
  }
  return r;
}

// PCL-style raster rows: ESC "*b" n "V" (a plane, more follow) or "W" (the
// row's last plane) followed by n bytes; other ESC "*" / ESC "&" parameter
// commands (with their data for ESC "*v" n "W") and FF are skipped. Plane
// p adds bit p - 1 to the dot's value.
struct RasterResult {
  DotImage image;
  std::vector<int> planes_per_row;
  std::vector<int> bytes_per_plane;
  bool ok = true;
  std::string error;
  std::vector<std::string> commands;  // parameter commands, in order
};

inline RasterResult decode_pcl(const std::string& s, int cols) {
  RasterResult r;
  r.image.cols = cols;
  Reader in{s};
  int row = 0, plane = 0;
  while (!in.done() && r.ok) {
    int b = in.byte();
    if (b == '\f') continue;
    if (b != 27) {
      r.ok = false;
      r.error = "unexpected byte " + std::to_string(b) + " at " + std::to_string(in.i);
      break;
    }
    int group = in.byte();
    if (group == 'E') {
      r.commands.push_back("E");
      continue;
    }
    int kind = in.byte();
    while (true) {
      std::string number;
      while (!in.done() && (std::isdigit(static_cast<unsigned char>(s[in.i])) || s[in.i] == '-'))
        number += static_cast<char>(in.byte());
      int letter = in.byte();
      int n = number.empty() ? 0 : std::stoi(number);
      r.commands.push_back(std::string(1, static_cast<char>(group)) +
                           static_cast<char>(kind) + number + static_cast<char>(letter));
      if (group == '*' && kind == 'b' && (letter == 'V' || letter == 'W')) {
        r.commands.pop_back();
        r.bytes_per_plane.push_back(n);
        for (int k = 0; k < n; ++k) {
          int v = in.byte();
          for (int bit = 0; bit < 8; ++bit)
            if (v & (0x80 >> bit)) {
              int col = k * 8 + bit;
              if (col < cols) r.image.set(row, col, r.image.at(row, col) | (1 << plane));
            }
        }
        r.image.ensure_rows(row + 1);
        ++plane;
        if (letter == 'W') {
          r.planes_per_row.push_back(plane);
          plane = 0;
          ++row;
        }
        break;
      }
      if (group == '*' && kind == 'v' && letter == 'W') in.i += static_cast<std::size_t>(n);
      // Upper case ends the command; lower case goes on when a number follows.
      if (letter < 'a' || letter > 'z') break;
      if (in.done() || !(std::isdigit(static_cast<unsigned char>(s[in.i])) || s[in.i] == '-')) break;
    }
  }
  return r;
}

}  // namespace print_test
