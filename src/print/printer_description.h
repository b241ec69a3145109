// The printer descriptions: for every model the nine command strings, how the
// dots of a picture are packed into bytes, and the resolution. The table
// itself is generated at build time from data/printers.txt.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "print/printer_count.h"

namespace print {

// Roles of the nine command strings.
enum StringRole {
  S_INIT = 0,       // once, first
  S_END_JOB = 1,    // once, after the form feed
  S_BEGIN_GFX = 2,  // after the positioning, before the picture
  S_END_GFX = 3,    // after the picture
  S_ROW_HEAD = 4,   // before each pass of the head / each raster plane row
  S_ROW_TAIL = 5,   // after each band / each raster plane row
  S_FORM_FEED = 6,
  S_POSITION = 7,   // the position template
  S_RESET = 8,      // once, last
};

struct PrinterDescription {
  int id;                                // unique model number, 1..137 with gaps
  std::array<std::string_view, 9> strings;
  int colours;        // 2 one ink, 8 seven inks (one pass each), 16 colour planes
  int reverse;        // 1: reverse the 8 bits of each graphics byte
  int shift;          // shift each graphics byte left by this
  int or_mask;        // OR into each graphics byte
  int add;            // add to each graphics byte
  int double_byte;    // a graphics byte equal to this non-zero value is sent twice
  int dots_per_byte;  // 8, 7 or 6
  int pins;           // dot rows per pass: 1 means a raster model
  int h_dpi;          // across the paper
  int v_dpi;          // down the paper
};

// In the order of the printer list; printer_names are blank-filled to 24.
extern const std::array<PrinterDescription, PRINTER_COUNT> printer_descriptions;
extern const std::array<const char*, PRINTER_COUNT> printer_names;
// The command set of the data file each model's strings come from.
extern const std::array<int, PRINTER_COUNT> printer_command_sets;

constexpr int PRINTER_NAME_WIDTH = 24;

// The description with this id, or nullptr.
const PrinterDescription* find_printer_description(int id);

// The model name of a list position without its filling blanks.
std::string_view printer_name_trimmed(int position);

// The byte transform of the graphics bytes: appends one byte, or two when
// the result equals the description's double_byte.
void transform_byte(const PrinterDescription& d, std::uint8_t dots, std::string& out);

// Seven-ink models: the ink (0..6, 7 = paper) that prints each screen colour.
extern const std::array<std::uint8_t, 16> ink_of_colour;

// Colour plane models: the palette the <T> token sends, and the image
// configuration block of <Z> for a plane count.
void append_palette(std::string& out);
void append_image_configuration(int planes, std::string& out);
constexpr int IMAGE_CONFIGURATION_BYTES = 18;

}  // namespace print
