// A PC with our graphics library started on a chosen adapter, and ways to read
// the framebuffer back.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "bgi/graphics.h"
#include "platform/pc.h"

namespace bgi_test {

using Pixel = std::pair<int, int>;  // x, y

inline void register_all() {
  bgi::registerfarbgidriver(&bgi::EGAVGA_DRIVER_IMAGE);
  bgi::registerfarbgidriver(&bgi::CGA_DRIVER_IMAGE);
  bgi::registerfarbgifont(&bgi::TRIPLEX_FONT_IMAGE);
  bgi::registerfarbgifont(&bgi::SMALL_FONT_IMAGE);
  bgi::registerfarbgifont(&bgi::SANS_SERIF_FONT_IMAGE);
}

// Starts graphics on the adapter with everything registered.
inline void open_graphics(platform::Adapter adapter = platform::Adapter::Vga) {
  platform::reset_machine();
  bgi::reset_library();
  register_all();
  platform::set_adapter(adapter);
  int driver = bgi::DETECT, mode = 0;
  bgi::initgraph(driver, mode, "");
  ASSERT_EQ(bgi::graphresult(), bgi::GR_OK);
}

// Every pixel that is not black.
inline std::set<Pixel> lit_pixels() {
  std::set<Pixel> lit;
  const auto& g = platform::graphics();
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      if (g.pixels[static_cast<std::size_t>(y * g.width + x)] != 0) lit.insert({x, y});
  return lit;
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool empty() const { return right < left; }
};

inline Box bounding_box(const std::set<Pixel>& pixels) {
  Box b;
  for (auto [x, y] : pixels) {
    b.left = std::min(b.left, x);
    b.right = std::max(b.right, x);
    b.top = std::min(b.top, y);
    b.bottom = std::max(b.bottom, y);
  }
  return b;
}

class Graphics : public ::testing::Test {
 protected:
  void SetUp() override { open_graphics(); }
  void TearDown() override {
    bgi::reset_library();
    platform::reset_machine();
  }
};

}  // namespace bgi_test
