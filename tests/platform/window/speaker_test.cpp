// The speaker's samples: the tone's square wave for its duration, then
// silence; a tone above hearing a click at each end.
#include "platform/window/speaker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::window::speaker_samples;

TEST(Speaker, ASquareWaveOfTheFrequencyForItsSamplesThenSilence) {
  // 1000 Hz at 48000 samples a second: 24 high, 24 low, for 100 samples.
  std::vector<std::int16_t> out(150, 7);
  long phase = 0;
  long left = 100;
  speaker_samples(out.data(), 60, 1000, 48000, phase, left);
  speaker_samples(out.data() + 60, 90, 1000, 48000, phase, left);  // the wave goes on across calls
  EXPECT_EQ(left, 0);
  for (int i = 0; i < 150; ++i) {
    SCOPED_TRACE(i);
    if (i >= 100) {
      EXPECT_EQ(out[i], 0);
    } else {
      EXPECT_GT(out[i] * (i % 48 < 24 ? 1 : -1), 0);
    }
  }
}

TEST(Speaker, AToneAboveHearingIsOneLevelStep) {
  // The input alert's 33000 Hz: no wave folded down into hearing, a level.
  std::vector<std::int16_t> out(10, 7);
  long phase = 0;
  long left = 6;
  speaker_samples(out.data(), 10, 33000, 48000, phase, left);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], out[0]) << i;
  EXPECT_NE(out[0], 0);
  for (int i = 6; i < 10; ++i) EXPECT_EQ(out[i], 0) << i;
}

}  // namespace
