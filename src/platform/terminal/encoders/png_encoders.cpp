// Images as PNG for kitty and iTerm2, and what both need: the colours an
// image uses, base64, kitty's chunks.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "platform/palette_png.h"
#include "platform/terminal/encoders/image_encoder.h"
#include "platform/terminal/escape/escape_writer.h"

namespace platform::terminal {
namespace {

// kitty takes image data in chunks of at most 4096 base64 bytes.
constexpr std::size_t KITTY_CHUNK = 4096;

// What shows the PNG bytes as an image over cells: kitty's command, or
// iTerm2's.
void append_png_image(PixelProtocol how, const std::vector<std::uint8_t>& png, const ImageCells& cells,
                      std::string& data, std::string& out) {
  // data is a scratch buffer lent by the caller; clearing it drops the last image's text but lets
  // its storage be used again.
  data.clear();
  append_base64(png.data(), png.size(), data);
  if (how == PixelProtocol::Iterm) {
    out += "\x1b]1337;File=inline=1;size=";
    // The size told is that of the PNG itself, not of the longer base64 text.
    append_int(static_cast<int>(png.size()), out);
    out += ";width=";
    append_int(cells.cols, out);
    out += ";height=";
    append_int(cells.rows, out);
    // With the aspect ratio not kept, the image is stretched to fill exactly the cells given.
    out += ";preserveAspectRatio=0:";
    out += data;
    out += '\a';
    return;
  }
  std::string keys;
  if (cells.x >= 0) {
    // A part of the image: written over its first frame at x, y, every
    // pixel as sent (see-through ones too).
    keys = "a=f,r=1,X=1,f=100,q=2,i=";
    append_int(cells.id, keys);
    keys += ",x=";
    append_int(cells.x, keys);
    keys += ",y=";
    append_int(cells.y, keys);
  } else {
    // The image replaces the one of its id, over the cells, the cursor
    // left where it is.
    keys = "a=T,f=100,t=d,q=2,C=1,p=1,i=";
    append_int(cells.id, keys);
    keys += ",c=";
    append_int(cells.cols, keys);
    keys += ",r=";
    append_int(cells.rows, keys);
  }
  // append_kitty_image puts its m= key straight after keys, so the last key needs this comma.
  keys += ',';
  append_kitty_image(keys, data, out);
}

// A whole image at once, through the strips' own way.
void encode_png(PixelProtocol how, std::vector<std::uint8_t>& pixels, int width, int height,
                const ImageCells& cells, std::string& out) {
  std::array<bool, CLEAR + 1> used{};
  // Values above CLEAR count as CLEAR, which keeps the index within the array's 17 entries.
  for (const std::uint8_t p : pixels) used[std::min<std::uint8_t>(p, CLEAR)] = true;
  PngImage image;
  // When start fails, ok_ stays false, so finish and append below do nothing and out is left as it
  // was.
  if (image.start(width, height, used)) image.rows(pixels.data(), height);
  image.finish();
  image.append(how, cells, out);
}

}  // namespace

bool PngImage::start(int width, int height, const std::array<bool, CLEAR + 1>& used) {
  std::array<platform::PngColour, CLEAR + 1> palette;
  std::array<std::uint8_t, 256> index_of;
  // 0xFF marks a colour that has no palette entry.
  index_of.fill(0xFF);
  std::size_t colours = 0;
  for (std::uint8_t c = 0; c <= CLEAR; ++c) {
    if (!used[c]) continue;
    // Used colours are packed without gaps in rising order, CLEAR last: with 0, 4 and 16 used,
    // they become entries 0, 1 and 2.
    index_of[c] = static_cast<std::uint8_t>(colours);
    palette[colours++] = c == CLEAR ? platform::PngColour{{}, true} : platform::PngColour{platform::PC_PALETTE[c], false};
  }
  std::string ignored;
  ok_ = png_.start(width, height, std::span(palette.data(), colours), platform::PngPacking::Fast, bytes_, ignored,
                   &index_of);
  return ok_;
}

void PngImage::rows(const std::uint8_t* pixels, int count) {
  std::string ignored;
  // A failure sticks: once ok_ is false the writer is not called again until the next start.
  ok_ = ok_ && png_.rows(pixels, count, ignored);
}

std::size_t PngImage::finish() {
  std::string ignored;
  ok_ = ok_ && png_.finish(ignored);
  return ok_ ? bytes_.size() : 0;
}

void PngImage::append(PixelProtocol how, const ImageCells& cells, std::string& out) {
  if (ok_) append_png_image(how, bytes_, cells, data_, out);
  // An image is appended once; another append writes nothing until a new start succeeds.
  ok_ = false;
}

// Base64 turns each 3 bytes, or part of 3, into 4: a PNG of 3072 bytes gives 4096 and fits, one of
// 3073 gives 4100 and does not.
bool kitty_one_chunk(std::size_t png_size) { return (png_size + 2) / 3 * 4 <= KITTY_CHUNK; }

// Works in place in one pass: pixels 7, 0, 7, 16 become 0, 1, 0, 2, used starts 7, 0, 16 and 3 is
// returned. Pixels must be at most CLEAR, as they index a table of 17; entries of used past the
// count are not written.
int compact_colours(std::vector<std::uint8_t>& pixels, std::array<std::uint8_t, CLEAR + 1>& used) {
  std::array<int, CLEAR + 1> index;
  index.fill(-1);
  int n = 0;
  for (std::uint8_t& p : pixels) {
    if (index[p] < 0) {
      used[static_cast<std::size_t>(n)] = p;
      index[p] = n++;
    }
    p = static_cast<std::uint8_t>(index[p]);
  }
  return n;
}

void append_base64(const std::uint8_t* data, std::size_t size, std::string& out) {
  static constexpr char DIGITS[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::size_t at = out.size();
  // Grown once to the final length, then filled through a pointer; out must not be resized while
  // that is in use.
  out.resize(at + (size + 2) / 3 * 4);
  char* to = out.data() + at;
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap round for a size of 0 or 1.
  for (; i + 2 < size; i += 3) {
    const unsigned v = unsigned(data[i]) << 16 | unsigned(data[i + 1]) << 8 | data[i + 2];
    *to++ = DIGITS[v >> 18];
    *to++ = DIGITS[v >> 12 & 63];
    *to++ = DIGITS[v >> 6 & 63];
    *to++ = DIGITS[v & 63];
  }
  // One or two bytes are left: two give three digits and one '=', one gives two digits and "==".
  // The single byte 0x4D becomes "TQ==".
  if (i < size) {
    const unsigned v = unsigned(data[i]) << 16 | (i + 1 < size ? unsigned(data[i + 1]) << 8 : 0u);
    *to++ = DIGITS[v >> 18];
    *to++ = DIGITS[v >> 12 & 63];
    *to++ = i + 1 < size ? DIGITS[v >> 6 & 63] : '=';
    *to++ = '=';
  }
}

void append_kitty_image(std::string_view keys, std::string_view data, std::string& out) {
  // The at == 0 test sends one command even for empty data, so the keys still go out. 5000 bytes
  // go as 4096 with m=1 and 904 with m=0; 4096 is a multiple of 4, so no base64 group is split.
  for (std::size_t at = 0; at < data.size() || at == 0; at += KITTY_CHUNK) {
    const bool more = at + KITTY_CHUNK < data.size();
    out += "\x1b_G";
    if (at == 0) out += keys;
    out += more ? "m=1;" : "m=0;";
    out += data.substr(at, KITTY_CHUNK);
    out += "\x1b\\";
  }
}

void encode_kitty(std::vector<std::uint8_t>& pixels, int width, int height, const ImageCells& cells,
                  std::string& out) {
  encode_png(PixelProtocol::Kitty, pixels, width, height, cells, out);
}

void encode_iterm(std::vector<std::uint8_t>& pixels, int width, int height, const ImageCells& cells,
                  std::string& out) {
  encode_png(PixelProtocol::Iterm, pixels, width, height, cells, out);
}

ImageEncoder image_encoder(PixelProtocol p) {
  switch (p) {
    case PixelProtocol::Sixel: return encode_sixel;
    case PixelProtocol::Kitty: return encode_kitty;
    case PixelProtocol::Iterm: return encode_iterm;
    case PixelProtocol::None: break;
  }
  return nullptr;
}

}  // namespace platform::terminal
