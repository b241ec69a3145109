// The cells of a terminal showing a graphics screen, and the screen's texts
// placed on them as characters.
#include "platform/terminal/pictures/text_overlay.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/cp437.h"

namespace platform::terminal {
namespace {

// What a text stood on in the picture at a cell's columns: the commonest
// colour in its box there, its own colour left out (a band under a black
// time, black elsewhere). Taken from its box, not from the cell's own rows,
// so a text moved off its height keeps the ground it had.
int ground_colour(const GraphicsScreen& s, const GraphicsText& t, int col, int cols, int text_colour) {
  const int x0 = std::clamp(col * s.width / cols, 0, s.width - 1);
  const int x1 = std::max(x0 + 1, std::min((col + 1) * s.width / cols, s.width));
  const int y0 = std::clamp(t.y, 0, s.height - 1), y1 = std::clamp(t.y + t.height, y0 + 1, s.height);
  std::array<int, 16> count{};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      ++count[static_cast<std::size_t>(
          shown_colour(s, s.pixels[static_cast<std::size_t>(y * s.width + x)]))];
  count[static_cast<std::size_t>(text_colour)] = 0;
  const auto best = std::max_element(count.begin(), count.end());
  return *best == 0 ? 0 : static_cast<int>(best - count.begin());
}

}  // namespace

namespace {

struct Placed {
  int row = -1, first = 0, n = 0;  // n 0: not shown
  std::string_view text;
  int colour = 0;
  int lead = 0, trail = 0;  // blanks around it, shown where no text is
  int middle = 0;           // twice its height's middle in pixels
  std::size_t index = 0;    // in the screen's texts
};

// A list (three texts or more of one colour and size, one above the other
// at one spacing, aligned alike) whose spacing is one row or more but under
// two would come out in uneven pairs with gaps: it takes consecutive rows
// around where it stands. Closer lists are stacked by the crowding rules,
// wider ones keep their heights.
void stack_lists(const GraphicsScreen& s, int rows, const std::vector<std::size_t>& shown,
                 std::vector<Placed>& placed) {
  auto anchor = [&](const GraphicsText& t) {
    return t.justify == 0 ? t.x : t.justify == 2 ? t.x + t.width : 2 * t.x + t.width;
  };
  std::vector<std::size_t> order = shown;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const GraphicsText &ta = s.texts[a], &tb = s.texts[b];
    if (ta.justify != tb.justify) return ta.justify < tb.justify;
    if (anchor(ta) != anchor(tb)) return anchor(ta) < anchor(tb);
    if (ta.colour != tb.colour) return ta.colour < tb.colour;
    if (ta.height != tb.height) return ta.height < tb.height;
    return ta.y < tb.y;
  });
  auto alike = [&](const GraphicsText& a, const GraphicsText& b) {
    return a.justify == b.justify && anchor(a) == anchor(b) && a.colour == b.colour &&
           a.height == b.height;
  };
  for (std::size_t i = 0; i < order.size();) {
    // The longest run from i at one spacing (within a pixel).
    const GraphicsText& first = s.texts[order[i]];
    std::size_t end = i + 1;
    int spacing = 0;
    while (end < order.size() && alike(first, s.texts[order[end]])) {
      const int d = s.texts[order[end]].y - s.texts[order[end - 1]].y;
      if (d <= 0 || (spacing != 0 && std::abs(d - spacing) > 1)) break;
      if (spacing == 0) spacing = d;
      ++end;
    }
    const std::size_t n = end - i;
    // Spacing in rows: spacing * rows / height, kept in integers.
    const long sp = static_cast<long>(spacing) * rows;
    if (n >= 3 && sp >= s.height && sp < 2L * s.height) {
      int sum = 0;
      for (std::size_t k = i; k < end; ++k) sum += placed[order[k]].row;
      const int top = std::clamp(
          (2 * sum - static_cast<int>(n * (n - 1)) + static_cast<int>(n)) / (2 * static_cast<int>(n)),
          0, std::max(0, rows - static_cast<int>(n)));
      for (std::size_t k = i; k < end; ++k) placed[order[k]].row = top + static_cast<int>(k - i);
    }
    i = end;
  }
}

}  // namespace

void place_texts(const GraphicsScreen& s, int rows, int cols, std::vector<TextCell>& out, int spare) {
  // The texts, as characters where their pixels were, justified in their
  // box as they were drawn: the cells hold more or fewer characters than
  // the pixels did. Where the cells are too few to keep texts apart, no text
  // is shown in pieces and none hides another while there is room:
  //  - texts at different heights that would share cells take rows of their
  //    own in the order they stand in the picture, pushed down while there
  //    are rows below and up where the screen ends (a list, the lines of
  //    times under the chart);
  //  - texts of one line that would run into each other move right;
  //  - only where that leaves no room the later text stays and the texts it
  //    covers go, as they would under later drawing (so the last drawn, the
  //    cursor's read-out, always shows).
  // A text may run on into the spare cells past the last column.
  const int limit = cols + std::max(spare, 0);
  std::vector<Placed> placed(s.texts.size());
  std::vector<std::size_t> shown;
  for (std::size_t k = 0; k < s.texts.size(); ++k) {
    const GraphicsText& t = s.texts[k];
    if (t.width <= 0 || t.height <= 0) continue;
    std::string_view text = t.text;
    const std::size_t lead = text.find_first_not_of(' ');
    if (lead == std::string_view::npos) continue;
    const int n_all = static_cast<int>(text.size());
    int first = (2 * t.x + t.width) * cols / (2 * s.width) - n_all / 2;
    if (t.justify == 0) first = t.x * cols / s.width;
    if (t.justify == 2) first = (t.x + t.width) * cols / s.width - n_all;
    // Blanks at the ends take no cells from other texts.
    text = text.substr(lead, text.find_last_not_of(' ') - lead + 1);
    first += static_cast<int>(lead);
    const int n = static_cast<int>(text.size());
    const int trail = n_all - n - static_cast<int>(lead);
    const int colour = shown_colour(s, static_cast<std::uint8_t>(t.colour));
    const int row = (t.y + t.height / 2) * rows / s.height;
    if (row < 0 || row >= rows || first + n <= 0 || first >= cols) continue;
    placed[k] = {row, first, n, text, colour, static_cast<int>(lead), trail, 2 * t.y + t.height, k};
    shown.push_back(k);
  }
  stack_lists(s, rows, shown, placed);
  auto side_by_side = [&](const Placed& a, const Placed& b) {
    return a.first < b.first + b.n && b.first < a.first + a.n;
  };

  // Rows in the picture's order, top to bottom and then back up. The texts
  // of one line (one height in the picture) keep one row between them.
  std::stable_sort(shown.begin(), shown.end(), [&](std::size_t a, std::size_t b) {
    return placed[a].middle < placed[b].middle;
  });
  const std::size_t n_shown = shown.size();
  auto line_end = [&](std::size_t i) {
    std::size_t j = i;
    while (j < n_shown && placed[shown[j]].middle == placed[shown[i]].middle) ++j;
    return j;
  };
  for (std::size_t i = 0; i < n_shown;) {
    const std::size_t end = line_end(i);
    int row = placed[shown[i]].row;
    for (std::size_t m = i; m < end; ++m)
      for (std::size_t j = 0; j < i; ++j)
        if (side_by_side(placed[shown[j]], placed[shown[m]]))
          row = std::max(row, placed[shown[j]].row + 1);
    for (std::size_t m = i; m < end; ++m) placed[shown[m]].row = row;
    i = end;
  }
  for (std::size_t end = n_shown; end > 0;) {
    std::size_t i = end - 1;
    while (i > 0 && placed[shown[i - 1]].middle == placed[shown[end - 1]].middle) --i;
    int row = std::min(placed[shown[i]].row, rows - 1);
    for (std::size_t m = i; m < end; ++m)
      for (std::size_t j = end; j < n_shown; ++j)
        if (side_by_side(placed[shown[j]], placed[shown[m]]))
          row = std::min(row, placed[shown[j]].row - 1);
    for (std::size_t m = i; m < end; ++m) placed[shown[m]].row = std::max(row, 0);
    end = i;
  }

  // Texts of one row that run into each other or touch, left to right: the
  // right one moves on past the left one and a blank where the row has room.
  std::sort(shown.begin(), shown.end(), [&](std::size_t a, std::size_t b) {
    const Placed &pa = placed[a], &pb = placed[b];
    return pa.row != pb.row ? pa.row < pb.row : pa.first != pb.first ? pa.first < pb.first : a < b;
  });
  for (std::size_t i = 1; i < shown.size(); ++i) {
    const Placed& left = placed[shown[i - 1]];
    Placed& p = placed[shown[i]];
    const int past = left.first + left.n + 1;
    if (left.row == p.row && p.first < past && p.first + p.n > left.first && past + p.n <= limit)
      p.first = past;
  }

  // What still shares cells: the later text stays.
  std::vector<int> owner(static_cast<std::size_t>(rows * limit), -1);
  for (std::size_t k = 0; k < placed.size(); ++k) {
    Placed& p = placed[k];
    if (p.n == 0) continue;
    const int c0 = std::max(p.first, 0), c1 = std::min(p.first + p.n, limit);
    for (int c = c0; c < c1; ++c) {
      const int other = owner[static_cast<std::size_t>(p.row * limit + c)];
      if (other < 0) continue;
      Placed& o = placed[static_cast<std::size_t>(other)];
      for (int oc = std::max(o.first, 0); oc < std::min(o.first + o.n, limit); ++oc)
        owner[static_cast<std::size_t>(o.row * limit + oc)] = -1;
      o.n = 0;
    }
    for (int c = c0; c < c1; ++c) owner[static_cast<std::size_t>(p.row * limit + c)] = static_cast<int>(k);
  }
  std::vector<TextCell> cells;
  for (const Placed& p : placed) {
    if (p.n == 0) continue;
    for (int i = -p.lead; i < p.n + p.trail; ++i) {
      const int c = p.first + i;
      if (c < 0 || c >= limit) continue;
      const bool blank = i < 0 || i >= p.n;
      if (blank && owner[static_cast<std::size_t>(p.row * limit + c)] >= 0) continue;
      Cell cell;
      cell.glyph = blank ? U' '
                         : platform::cp437_to_unicode(
                               static_cast<std::uint8_t>(p.text[static_cast<std::size_t>(i)]));
      cells.push_back({p.row, c, cell, static_cast<int>(p.index)});
    }
  }
  ground_texts(s, cols, cells);
  out.insert(out.end(), cells.begin(), cells.end());
}

void ground_texts(const GraphicsScreen& s, int cols, std::vector<TextCell>& cells) {
  for (TextCell& t : cells) {
    const GraphicsText& text = s.texts[static_cast<std::size_t>(t.text)];
    const int colour = shown_colour(s, static_cast<std::uint8_t>(text.colour));
    Cell& cell = t.cell;
    // Past the last column lies the black beside the picture.
    cell.bg = static_cast<std::int8_t>(t.col < cols ? ground_colour(s, text, t.col, cols, colour) : 0);
    cell.fg = static_cast<std::int8_t>(colour);
    if (cell.fg == cell.bg) cell.fg = cell.bg == 0 || cell.bg == 1 || cell.bg == 4 ? 15 : 0;
  }
}

}  // namespace platform::terminal
