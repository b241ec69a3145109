/*
 * Encodes pictures of palette indices as PNG in memory through libpng. start() chooses the bit
 * depth and writes the header, rows() packs and hands over the pixels, and finish() ends the
 * image; they must run in that order, with exactly the announced number of rows. They share one
 * State, which holds the libpng structures and a pointer to the caller's buffer, so that buffer
 * must stay alive until the image ends. An error inside libpng jumps back into the running method,
 * which drops the partial output.
 */
#include "platform/palette_png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace platform {

namespace {

// The fast packing: rows of this many bytes or more are wide, and a narrow
// image's zlib level.
constexpr std::size_t WIDE_ROW_BYTES = 256;
constexpr int NARROW_LEVEL = 2;

}  // namespace

struct PalettePngWriter::State {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<std::uint8_t>* out = nullptr;
  std::string message;  // libpng's last error
  int width = 0, height = 0, written = 0;
  int bits = 8;
  // Each pixel value's index, NO_COLOUR where it has none.
  std::array<std::uint16_t, 256> index_of{};
  // One more than 8 bits can hold, so it stands out from a real index at every depth.
  static constexpr std::uint16_t NO_COLOUR = 0x100;
  std::vector<std::uint8_t> last;    // the row before, as given
  std::vector<std::uint8_t> packed;  // and as packed
  bool any_row = false;

  ~State() { stop(); }
  void stop() {
    // This frees info as well. Clearing both pointers lets stop() run again without harm, and a
    // null png tells rows() and finish() that no image is under way.
    if (png) png_destroy_write_struct(&png, &info);
    png = nullptr;
    info = nullptr;
  }
  bool failed(std::string& error) {
    error = "cannot be made: " + (message.empty() ? std::string("no memory") : message);
    stop();
    if (out) out->clear();
    return false;
  }
  // The row in bits per pixel, the first pixel in a byte's high bits;
  // false when a pixel has no colour of the palette.
  bool pack(const std::uint8_t* row) {
    const int per_byte = 8 / bits;
    // The OR of the row's values, not their true maximum; it reaches 1 << bits exactly when some
    // value does, so one test at the end covers the whole row.
    unsigned highest = 0;
    std::uint8_t* to = packed.data();
    int x = 0;
    for (; x + per_byte <= width; x += per_byte) {
      unsigned byte = 0;
      for (int k = 0; k < per_byte; ++k) {
        const unsigned v = index_of[row[x + k]];
        highest |= v;
        // At 2 bits the indices 1, 2, 3, 0 build up as 1, 6, 27, 108, giving the byte 0x6C.
        byte = byte << bits | v;
      }
      *to++ = static_cast<std::uint8_t>(byte);
    }
    // Pixels left over share a last byte filled up with zeros: at 1 bit, a width of 10 leaves two
    // pixels and six zero bits.
    if (x < width) {
      unsigned byte = 0;
      for (int k = 0; k < per_byte; ++k) {
        const unsigned v = x + k < width ? index_of[row[x + k]] : 0u;
        highest |= v;
        byte = byte << bits | v;
      }
      *to = static_cast<std::uint8_t>(byte);
    }
    return highest < 1u << bits;
  }

  static void on_error(png_structp png, png_const_charp message) {
    auto* s = static_cast<State*>(png_get_error_ptr(png));
    s->message = message ? message : "";
    // libpng does not allow an error handler to return. The jump target must be in a function
    // still on the stack, which is why start(), rows() and finish() each call setjmp anew.
    png_longjmp(png, 1);
  }
  static void on_warning(png_structp, png_const_charp) {}
  static void on_write(png_structp png, png_bytep data, png_size_t size) {
    auto* s = static_cast<State*>(png_get_io_ptr(png));
    s->out->insert(s->out->end(), data, data + size);
  }
  static void on_flush(png_structp) {}
};

PalettePngWriter::PalettePngWriter() : state_(std::make_unique<State>()) {}
PalettePngWriter::~PalettePngWriter() = default;

bool PalettePngWriter::start(int width, int height, std::span<const PngColour> palette, PngPacking packing,
                             std::vector<std::uint8_t>& out, std::string& error,
                             const std::array<std::uint8_t, 256>* index_of) {
  State& s = *state_;
  // Drops an image left unfinished, so one writer can be started again.
  s.stop();
  out.clear();
  s.out = &out;
  if (width <= 0 || height <= 0 || palette.empty() || palette.size() > 256) {
    error = "there is no picture to make";
    return false;
  }
  s.width = width;
  s.height = height;
  s.written = 0;
  s.any_row = false;
  s.message.clear();
  // PNG allows palette depths of 1, 2, 4 and 8 bits only, so 5 colours already take 4.
  s.bits = palette.size() <= 2 ? 1 : palette.size() <= 4 ? 2 : palette.size() <= 16 ? 4 : 8;
  for (std::size_t i = 0; i < s.index_of.size(); ++i) {
    const std::size_t index = index_of ? (*index_of)[i] : i;
    // An index beyond the palette is no error yet; the image fails only if a pixel really uses
    // that value.
    s.index_of[i] = index < palette.size() ? static_cast<std::uint16_t>(index) : State::NO_COLOUR;
  }
  s.last.resize(static_cast<std::size_t>(width));
  // Rounded up to whole bytes: 13 pixels at 4 bits are 52 bits, so 7 bytes.
  s.packed.resize((static_cast<std::size_t>(width) * static_cast<std::size_t>(s.bits) + 7) / 8);

  std::array<png_color, 256> colours{};
  std::array<png_byte, 256> alpha{};
  int alphas = 0;  // entries up to the last see-through one
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colours[i] = {palette[i].rgb[0], palette[i].rgb[1], palette[i].rgb[2]};
    alpha[i] = palette[i].clear ? 0 : 0xFF;
    // PNG takes entries beyond the transparency table as opaque, so the table may stop early: if
    // only entry 3 is clear, four alphas are written.
    if (palette[i].clear) colours[i] = {0, 0, 0}, alphas = static_cast<int>(i) + 1;
  }

  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, State::on_error, State::on_warning);
  if (!s.png) return s.failed(error);
  s.info = png_create_info_struct(s.png);
  if (!s.info) return s.failed(error);
  if (setjmp(png_jmpbuf(s.png))) return s.failed(error);
  png_set_write_fn(s.png, &s, State::on_write, State::on_flush);
  png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), s.bits,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_sRGB(s.png, s.info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_set_PLTE(s.png, s.info, colours.data(), static_cast<int>(palette.size()));
  if (alphas > 0) png_set_tRNS(s.png, s.info, alpha.data(), alphas, nullptr);
  if (packing == PngPacking::Fast) {
    // Wide rows filtered by the row above are mostly runs of zeros, which
    // zlib's run-length mode packs at once; narrow ones repeat whole rows
    // close enough for its quick matching to find.
    const bool wide = s.packed.size() >= WIDE_ROW_BYTES;
    png_set_filter(s.png, PNG_FILTER_TYPE_BASE, wide ? PNG_FILTER_UP : PNG_FILTER_NONE);
    png_set_compression_level(s.png, wide ? 1 : NARROW_LEVEL);
    png_set_compression_strategy(s.png, wide ? Z_RLE : Z_DEFAULT_STRATEGY);
  } else {
    png_set_filter(s.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  }
  png_write_info(s.png, s.info);
  return true;
}

bool PalettePngWriter::rows(const std::uint8_t* pixels, int count, std::string& error) {
  State& s = *state_;
  // Comparing with the rows still to come avoids an overflowing sum. A refusal here leaves the
  // image open, unlike the failures below.
  if (!s.png || count < 0 || count > s.height - s.written) {
    error = "there is no picture to make";
    return false;
  }
  if (setjmp(png_jmpbuf(s.png))) return s.failed(error);
  const auto w = static_cast<std::size_t>(s.width);
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* row = pixels + static_cast<std::size_t>(i) * w;
    // For a repeated row, packed still holds the right bytes. The any_row test matters after
    // start(), when last and packed may hold data of an earlier image.
    if (!s.any_row || std::memcmp(row, s.last.data(), w) != 0) {
      if (!s.pack(row)) {
        s.message = "a pixel has no colour of the palette";
        return s.failed(error);
      }
      std::memcpy(s.last.data(), row, w);
      s.any_row = true;
    }
    png_write_row(s.png, s.packed.data());
  }
  s.written += count;
  return true;
}

bool PalettePngWriter::finish(std::string& error) {
  State& s = *state_;
  // A picture short of rows is thrown away, and the buffer emptied.
  if (!s.png || s.written != s.height) {
    error = "there is no picture to make";
    s.stop();
    if (s.out) s.out->clear();
    return false;
  }
  if (setjmp(png_jmpbuf(s.png))) return s.failed(error);
  png_write_end(s.png, nullptr);
  s.stop();
  return true;
}

bool encode_palette_png(std::span<const std::uint8_t> indices, int width, int height,
                        std::span<const PngColour> palette, PngPacking packing,
                        std::vector<std::uint8_t>& out, std::string& error) {
  // The exact size match keeps rows() from reading past the end of indices.
  if (width <= 0 || height <= 0 ||
      indices.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    out.clear();
    error = "there is no picture to make";
    return false;
  }
  PalettePngWriter png;
  return png.start(width, height, palette, packing, out, error) && png.rows(indices.data(), height, error) &&
         png.finish(error);
}

}  // namespace platform
