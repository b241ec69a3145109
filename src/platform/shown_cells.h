// What a grid of cells shows, kept by every front end that draws only what
// changed (the terminal's text screen, symbols and texts over pictures, the
// window's text screen): which cells of a new frame must be drawn again.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

template <typename CellT>
class ShownCells {
 public:
  // A grid of rows x cols cells; what it shows is unknown after a change of
  // size, as after invalidate().
  void resize(int rows, int cols) {
    if (rows == rows_ && cols == cols_ && !cells_.empty()) return;
    rows_ = rows;
    cols_ = cols;
    cells_.assign(static_cast<std::size_t>(rows > 0 && cols > 0 ? rows * cols : 0), CellT{});
    valid_ = false;
  }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // What is shown is unknown (the terminal was cleared or drawn over): every
  // cell is drawn again.
  void invalidate() { valid_ = false; }
  bool valid() const { return valid_; }
  // Whether cell i must be drawn to show now (it shows something else, or
  // nothing is known); it is then taken as shown.
  bool update(std::size_t i, const CellT& now) {
    if (valid_ && cells_[i] == now) return false;
    cells_[i] = now;
    return true;
  }
  bool differs(std::size_t i, const CellT& now) const { return !valid_ || !(cells_[i] == now); }
  const CellT& shown(std::size_t i) const { return cells_[i]; }
  // The frame has been drawn whole: from now on only changes are drawn.
  void drawn() { valid_ = true; }
  // The grid was cleared: every cell of rows x cols shows blank.
  void cleared(int rows, int cols, const CellT& blank) {
    rows_ = rows;
    cols_ = cols;
    cells_.assign(static_cast<std::size_t>(rows > 0 && cols > 0 ? rows * cols : 0), blank);
    valid_ = true;
  }

 private:
  int rows_ = 0, cols_ = 0;
  std::vector<CellT> cells_;
  bool valid_ = false;
};

}  // namespace platform
