// A fresh headless PC and toolkit for every test.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "screen/video.h"

namespace screen_test {

namespace hl = platform::headless;

class Toolkit : public ::testing::Test {
 protected:
  void SetUp() override { fresh(false); }
  void TearDown() override { fresh(false); }
  // Power-on state; mono picks the monochrome adapter.
  static void fresh(bool mono) {
    hl::reset();
    hl::machine().mono = mono;
    screen::toolkit_reset();
  }
  static std::vector<std::uint8_t> video() {
    const std::uint8_t* v = platform::video_memory();
    return {v, v + platform::VIDEO_BYTES};
  }
  // Fills the screen with a pattern no window operation produces by itself.
  static void paint_pattern() {
    std::uint8_t* v = platform::video_memory();
    for (int i = 0; i < platform::VIDEO_BYTES; i += 2) {
      v[i] = static_cast<std::uint8_t>('!' + (i / 2) % 90);
      v[i + 1] = static_cast<std::uint8_t>((i / 2) % 127 + 1);
    }
  }
};

}  // namespace screen_test
