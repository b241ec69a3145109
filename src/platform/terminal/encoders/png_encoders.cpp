// Images as PNG for kitty and iTerm2, and what both need: the colours an
// image uses, base64, kitty's chunks.
#include <string>
#include <vector>

#include "platform/palette_png.h"
#include "platform/terminal/encoders/image_encoder.h"
#include "platform/terminal/escape/escape_writer.h"

namespace platform::terminal {
namespace {

// kitty takes image data in chunks of at most 4096 base64 bytes.
constexpr std::size_t KITTY_CHUNK = 4096;

// The image as a PNG of the colours it uses, in base64; false when it
// cannot be made.
bool png_base64(std::vector<std::uint8_t>& pixels, int width, int height, std::size_t& png_size,
                std::string& data) {
  std::array<std::uint8_t, CLEAR + 1> used;
  const int colours = compact_colours(pixels, used);
  std::array<platform::PngColour, CLEAR + 1> palette;
  for (int i = 0; i < colours; ++i) {
    const std::uint8_t c = used[static_cast<std::size_t>(i)];
    palette[static_cast<std::size_t>(i)] =
        c == CLEAR ? platform::PngColour{{}, true} : platform::PngColour{platform::PC_PALETTE[c], false};
  }
  std::vector<std::uint8_t> png;
  std::string ignored;
  if (!platform::encode_palette_png(pixels, width, height,
                                    std::span(palette.data(), static_cast<std::size_t>(colours)), true, png,
                                    ignored))
    return false;
  png_size = png.size();
  data.clear();
  append_base64(png.data(), png.size(), data);
  return true;
}

}  // namespace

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
  out.reserve(out.size() + (size + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < size; i += 3) {
    const unsigned v = unsigned(data[i]) << 16 | unsigned(data[i + 1]) << 8 | data[i + 2];
    out += DIGITS[v >> 18];
    out += DIGITS[v >> 12 & 63];
    out += DIGITS[v >> 6 & 63];
    out += DIGITS[v & 63];
  }
  if (i < size) {
    const unsigned v = unsigned(data[i]) << 16 | (i + 1 < size ? unsigned(data[i + 1]) << 8 : 0u);
    out += DIGITS[v >> 18];
    out += DIGITS[v >> 12 & 63];
    out += i + 1 < size ? DIGITS[v >> 6 & 63] : '=';
    out += '=';
  }
}

void append_kitty_image(std::string_view keys, std::string_view data, std::string& out) {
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
  std::size_t size = 0;
  std::string data;
  if (!png_base64(pixels, width, height, size, data)) return;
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
  keys += ',';
  append_kitty_image(keys, data, out);
}

void encode_iterm(std::vector<std::uint8_t>& pixels, int width, int height, const ImageCells& cells,
                  std::string& out) {
  std::size_t size = 0;
  std::string data;
  if (!png_base64(pixels, width, height, size, data)) return;
  out += "\x1b]1337;File=inline=1;size=";
  append_int(static_cast<int>(size), out);
  out += ";width=";
  append_int(cells.cols, out);
  out += ";height=";
  append_int(cells.rows, out);
  out += ";preserveAspectRatio=0:";
  out += data;
  out += '\a';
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
