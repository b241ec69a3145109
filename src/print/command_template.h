// The command-template language of the printer descriptions: the tokens
// "<" value-letter format-letter ... ">" in the command strings, and the
// position template with its "||" parts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "print/printer_description.h"

namespace print {

constexpr int TEMPLATE_ERROR = 513;

// The numbers the tokens read, and what the U and Z tokens set.
struct TemplateValues {
  int columns = 0;         // C: columns of the row being sent
  int bytes = 0;           // W: graphics bytes of the row (one plane)
  int x = 0, y = 0;        // X, Y: set by the position template
  int mode_planes = 4;     // U and Z: colour planes of the video mode
  int plane_count = 1;     // becomes mode_planes when U or Z is sent
  int plane = 1;           // the plane being sent, 1 .. plane_count (S)
};

// a / b rounded to the nearest integer, halves away from zero (b > 0).
constexpr std::int64_t round_div(std::int64_t a, std::int64_t b) {
  return a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b));
}

// Appends the expansion of text to out. Returns 0, or TEMPLATE_ERROR when a
// token has an undefined format letter (that token sends nothing; the rest
// is still expanded).
int expand_template(std::string_view text, const PrinterDescription& d, TemplateValues& v,
                    std::string& out);

// The position template with the job's left and top offsets (hundredths of
// an inch): records the X and Y values in v and appends every part whose
// value is not 0. Returns 0 or TEMPLATE_ERROR.
int expand_position_template(std::string_view text, int left, int top,
                             const PrinterDescription& d, TemplateValues& v, std::string& out);

}  // namespace print
