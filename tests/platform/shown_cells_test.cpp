// What a grid of cells shows: a cell is drawn again when it changed or
// when nothing is known of the grid.
#include "platform/shown_cells.h"

#include <gtest/gtest.h>

namespace {

// The cells of a frame that update() says must be drawn.
int drawn(platform::ShownCells<int>& shown, const std::vector<int>& frame) {
  int n = 0;
  for (std::size_t i = 0; i < frame.size(); ++i) n += shown.update(i, frame[i]);
  shown.drawn();
  return n;
}

TEST(ShownCells, OnlyChangesAreDrawnWhileTheGridIsKnown) {
  platform::ShownCells<int> shown;
  shown.resize(2, 3);
  std::vector<int> frame = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(drawn(shown, frame), 6) << "nothing known at first";
  EXPECT_EQ(drawn(shown, frame), 0);
  frame[4] = 9;
  EXPECT_TRUE(shown.differs(4, 9) && !shown.differs(3, 4));
  EXPECT_EQ(drawn(shown, frame), 1);
  shown.invalidate();
  EXPECT_EQ(drawn(shown, frame), 6) << "drawn over";
  shown.resize(2, 3);
  EXPECT_EQ(drawn(shown, frame), 0) << "the same size keeps what is known";
  shown.resize(3, 2);
  EXPECT_EQ(drawn(shown, frame), 6) << "another size knows nothing";
  shown.cleared(3, 2, 0);
  EXPECT_EQ(drawn(shown, {0, 0, 7, 0, 0, 0}), 1) << "a cleared grid shows its blank";
}

}  // namespace
