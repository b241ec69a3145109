/*
 * Reduces a terminal emulator's screen, or the headless platform's, to one row-by-row list of cell
 * texts and attribute bytes, and compares that with an expected screen. The VirtualTerminal
 * overloads take such a snapshot and pass it on. screen_is insists on the full height and then
 * leaves the work to region_is, placed at the top left corner. region_is collects the differences
 * of the rows into a single report and ends a failure with screen_dump's listing, written in the
 * expectation's own attribute letters.
 */
#include "screen_compare.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/headless/headless.h"

namespace e2e {
namespace {

// The code points of a UTF-8 row, one string each.
std::vector<std::string> cells_of(std::string_view row) {
  // The lead byte alone gives the length: "═" is E2 95 90, and 0xE2 lies below 0xF0, so three
  // bytes are taken. The row must be valid UTF-8 for the cells to line up; substr clips a sequence
  // cut off at the end.
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < row.size();) {
    const unsigned char lead = static_cast<unsigned char>(row[i]);
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    cells.emplace_back(row.substr(i, n));
    i += n;
  }
  return cells;
}

// Negative stands for a cell with a default colour, which has no PC attribute byte.
std::string hex(int attr) {
  if (attr < 0) return "--";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02X", attr);
  return buf;
}

// The map is walked in letter order, so of two letters with the same value the lower one is shown;
// '#' marks an attribute the legend lacks.
char letter_of(int attr, const std::map<char, int>& legend) {
  for (const auto& [letter, value] : legend)
    if (value == attr) return letter;
  return '#';
}

}  // namespace

ShownScreen shown_screen(const VirtualTerminal& t) {
  ShownScreen s{t.rows(), t.cols(), {}, {}};
  for (int r = 0; r < t.rows(); ++r)
    for (int c = 0; c < t.cols(); ++c) {
      const Cell cell = t.cell(r, c);
      // An empty cell becomes a blank, so that a space in the expectation matches it.
      s.text.push_back(cell.text.empty() ? " " : cell.text);
      s.attr.push_back(cell.attr());
    }
  return s;
}

ShownScreen headless_screen() {
  namespace hl = platform::headless;
  ShownScreen s{platform::TEXT_ROWS, platform::TEXT_COLS, {}, {}};
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.cols; ++c) {
      s.text.emplace_back(platform::cp437_utf8(hl::char_at(r, c)));
      s.attr.push_back(hl::attr_at(r, c));
    }
  return s;
}

testing::AssertionResult screen_is(const VirtualTerminal& t, const ExpectedScreen& e) {
  return screen_is(shown_screen(t), e);
}

std::string screen_dump(const VirtualTerminal& t, const std::map<char, int>& legend) {
  return screen_dump(shown_screen(t), legend);
}

testing::AssertionResult screen_is(const ShownScreen& t, const ExpectedScreen& e) {
  // region_is accepts fewer rows than the screen has, so a missing row would go unnoticed without
  // this check.
  if (static_cast<int>(e.text.size()) != t.rows) {
    return testing::AssertionFailure() << "the expected screen has " << e.text.size()
                                       << " text rows; the screen has " << t.rows;
  }
  return region_is(t, 0, 0, e);
}

testing::AssertionResult region_is(const ShownScreen& t, int top, int left, const ExpectedScreen& e) {
  const int rows = static_cast<int>(e.text.size());
  // The first row sets the width that the other rows are held to below.
  const int cols = rows == 0 ? 0 : static_cast<int>(cells_of(e.text[0]).size());
  // No attribute rows at all means that only the text is compared. The bounds are settled here,
  // before any cell is looked up.
  if ((!e.attributes.empty() && static_cast<int>(e.attributes.size()) != rows) || top < 0 || left < 0 ||
      top + rows > t.rows || left + cols > t.cols) {
    return testing::AssertionFailure()
           << "the expectation has " << rows << " text rows of " << cols << " cells and "
           << e.attributes.size() << " attribute rows at row " << top << ", column " << left
           << "; the screen has " << t.rows << " rows of " << t.cols;
  }
  std::string report;
  for (int i = 0; i < rows; ++i) {
    const int r = top + i;
    const std::vector<std::string> want = cells_of(e.text[i]);
    const std::string_view letters = e.attributes.empty() ? std::string_view{} : e.attributes[i];
    // Both rows are indexed up to cols below, so a row of another length is reported and skipped.
    // Letters count as one byte per cell, text as one code point.
    if (static_cast<int>(want.size()) != cols ||
        (!letters.empty() && static_cast<int>(letters.size()) != cols)) {
      report += "row " + std::to_string(r) + ": the expectation has " + std::to_string(want.size()) +
                " cells and " + std::to_string(letters.size()) + " attribute letters, not " +
                std::to_string(cols) + "\n";
      continue;
    }
    std::string text_marks, attr_marks, attr_notes;
    bool text_differs = false;
    for (int k = 0; k < cols; ++k) {
      const int c = left + k;
      const char letter = letters.empty() ? ' ' : letters[k];
      // The blank keeps later carets under their columns.
      if (letter == ANY_CELL) {
        text_marks += ' ';
        continue;
      }
      const bool differs = t.text_at(r, c) != want[k];
      text_marks += differs ? '^' : ' ';
      text_differs |= differs;
      if (letters.empty() || letter == ANY_COLOUR) continue;
      const auto it = e.legend.find(letter);
      // -2 keeps an unknown letter apart from -1, the attribute of a default colour, so it cannot
      // match such a cell by accident.
      const int want_attr = it == e.legend.end() ? -2 : it->second;
      const int got = t.attr_at(r, c);
      if (got != want_attr) {
        // Padding happens only at a difference: ones at k = 2 and 5 give two blanks, a caret, two
        // blanks, a caret. An empty string thus means that the attributes agree.
        attr_marks.resize(static_cast<std::size_t>(k), ' ');
        attr_marks += '^';
        // Bounds the notes for a row that differs throughout; the carets still mark every
        // difference.
        if (attr_notes.size() < 200)
          attr_notes += " col " + std::to_string(c) + ": " + hex(got) + " not " +
                        (want_attr == -2 ? std::string("an unknown letter") : hex(want_attr)) + ";";
      }
    }
    if (text_differs) {
      std::string shown;
      for (int k = 0; k < cols; ++k) shown += t.text_at(r, left + k);
      // The twelve blanks before the marks are as wide as the "expected" and "shown" labels with
      // their bar.
      report += "row " + std::to_string(r) + " text\n  expected |" + std::string(e.text[i]) +
                "|\n  shown    |" + shown + "|\n            " + text_marks + "\n";
    }
    if (!attr_marks.empty()) {
      report += "row " + std::to_string(r) + " attributes:" + attr_notes + "\n  expected |" +
                std::string(letters) + "|\n  shown    |";
      for (int k = 0; k < cols; ++k) report += letter_of(t.attr_at(r, left + k), e.legend);
      report += "|\n            " + attr_marks + "\n";
    }
  }
  if (report.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the screen differs:\n"
                                     << report << "the whole screen shown:\n"
                                     << screen_dump(t, e.legend);
}

std::string screen_dump(const ShownScreen& t, const std::map<char, int>& legend) {
  std::string out;
  for (int r = 0; r < t.rows; ++r) {
    out += "  \"";
    for (int c = 0; c < t.cols; ++c) {
      const std::string& s = t.text_at(r, c);
      // Quotes and backslashes are escaped, so each text row reads as a C++ string literal.
      out += s == "\"" || s == "\\" ? "\\" + s : s;
    }
    out += "\",\n";
  }
  out += "---\n";
  for (int r = 0; r < t.rows; ++r) {
    out += "  \"";
    for (int c = 0; c < t.cols; ++c) out += letter_of(t.attr_at(r, c), legend);
    out += "\",\n";
  }
  return out;
}

}  // namespace e2e
