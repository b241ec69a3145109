/*
 * Finds models by id or list position and builds the bytes that depend on the model. The raster
 * code passes its graphics bytes through transform_byte, while the palette and the image
 * configuration block are appended when a command string holds a T or Z token. The appending
 * functions add to the caller's string and keep no state.
 */
#include "print/printer_description.h"

namespace print {

// render_columns runs passes for inks 0 to 6, so an entry of 7 matches no pass and leaves the
// paper blank.
const std::array<std::uint8_t, 16> ink_of_colour = {7, 3, 6, 2, 5, 1, 4, 7,
                                                     0, 3, 6, 2, 5, 1, 4, 7};

namespace {

// Reverses 4 bits; two lookups reverse a byte.
constexpr std::array<std::uint8_t, 16> NIBBLE_REVERSED = {0, 8, 4, 12, 2, 10, 6, 14,
                                                          1, 9, 5, 13, 3, 11, 7, 15};

struct Rgb {
  int r, g, b;
};
// Colours i and i + 8 share an entry: the black background prints as paper,
// light grey and white as black.
constexpr std::array<Rgb, 8> PALETTE = {{{90, 88, 85},
                                         {5, 6, 36},
                                         {30, 53, 16},
                                         {12, 39, 73},
                                         {53, 8, 14},
                                         {65, 19, 43},
                                         {89, 85, 19},
                                         {4, 4, 6}}};

}  // namespace

const PrinterDescription* find_printer_description(int id) {
  // Ids have gaps and are not list positions, so the table is searched rather than indexed.
  for (const PrinterDescription& d : printer_descriptions)
    if (d.id == id) return &d;
  return nullptr;
}

std::string_view printer_name_trimmed(int position) {
  if (position < 0 || position >= PRINTER_COUNT) return {};
  std::string_view name = printer_names[position];
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  return name;
}

void transform_byte(const PrinterDescription& d, std::uint8_t dots, std::string& out) {
  if (!d.reverse && !d.shift && !d.or_mask && !d.add && !d.double_byte) {
    out.push_back(static_cast<char>(dots));
    return;
  }
  unsigned v = dots;
  // The reversed low nibble becomes the high one: 0x12 turns into 0x48.
  if (d.reverse == 1) v = (NIBBLE_REVERSED[v & 15] << 4) | NIBBLE_REVERSED[v >> 4];
  // The order matters: dots 5 with shift 2, mask 3 and add 40 go 20, 23, 63.
  v <<= d.shift;
  v |= static_cast<unsigned>(d.or_mask);
  v += static_cast<unsigned>(d.add);
  if (v != 0 && v == static_cast<unsigned>(d.double_byte)) out.push_back(static_cast<char>(v));
  out.push_back(static_cast<char>(v & 0xFF));
}

void append_palette(std::string& out) {
  for (int i = 0; i < 16; ++i) {
    const Rgb& c = PALETTE[i & 7];
    out += "\033*v" + std::to_string(c.r) + "A";
    out += "\033*v" + std::to_string(c.g) + "B";
    out += "\033*v" + std::to_string(c.b) + "C";
    // The index comes last, because it assigns the three components sent before it to that palette
    // entry.
    out += "\033*v" + std::to_string(i) + "I";
  }
}

void append_image_configuration(int planes, std::string& out) {
  const std::uint8_t block[IMAGE_CONFIGURATION_BYTES] = {
      0, 0, static_cast<std::uint8_t>(planes), 8, 8, 8,
      0, 90, 0, 88, 0, 85,  // white reference
      0, 4,  0, 4,  0, 6};  // black reference
  // The block contains zero bytes, so it is appended by length and not as a C string.
  out.append(reinterpret_cast<const char*>(block), sizeof block);
}

}  // namespace print
