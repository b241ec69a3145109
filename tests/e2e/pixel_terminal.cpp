/*
 * Turns a program's output stream into a model of a terminal's screen: one palette colour per
 * pixel in the canvas and one character per cell laid over it. feed splits the stream into
 * sequences, moves a cursor, and hands image sequences to one decoder per protocol, which turns
 * them into PC colours and draws them at that cursor. Decoders note what does not fit in the
 * problem list and carry on rather than throw. An unfinished sequence and a half-sent kitty image
 * both live on between calls, so output must be fed in the order it was written.
 */
#include "pixel_terminal.h"

#include <png.h>
#include <sixel/sixel.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/palette.h"

namespace e2e {
namespace {

// Gathers six bits per character and emits a byte whenever eight are there. Padding and anything
// else outside the alphabet is skipped, and leftover bits are dropped: "TQ==" gives 19 and 16,
// twelve bits, of which the upper eight are 0x4D, "M", and the last four are lost.
std::string base64_decode(std::string_view in) {
  std::string out;
  unsigned v = 0;
  int bits = 0;
  for (char c : in) {
    int d;
    if (c >= 'A' && c <= 'Z') d = c - 'A';
    else if (c >= 'a' && c <= 'z') d = c - 'a' + 26;
    else if (c >= '0' && c <= '9') d = c - '0' + 52;
    else if (c == '+') d = 62;
    else if (c == '/') d = 63;
    else continue;
    v = v << 6 | static_cast<unsigned>(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>(v >> bits & 0xFF);
    }
  }
  return out;
}

// key=value pairs separated by sep.
std::map<std::string, std::string> keys_of(std::string_view text, char sep) {
  std::map<std::string, std::string> keys;
  while (!text.empty()) {
    // Without a further separator find gives npos, which min turns into the length, so the last
    // pair runs to the end of the text.
    const std::size_t end = std::min(text.find(sep), text.size());
    const std::string_view pair = text.substr(0, end);
    const std::size_t eq = pair.find('=');
    // A piece without "=" is passed over, and a key given twice keeps its later value.
    if (eq != std::string_view::npos) keys[std::string(pair.substr(0, eq))] = pair.substr(eq + 1);
    // The clamp matters for the last pair, where end + 1 lies one past the text and remove_prefix
    // must not go beyond its size.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return keys;
}

// The fallback applies to a missing key; one that is present but not numeric reads as 0, as atoi
// has it.
int number(const std::map<std::string, std::string>& keys, const char* key, int otherwise = 0) {
  auto it = keys.find(key);
  return it == keys.end() ? otherwise : std::atoi(it->second.c_str());
}

}  // namespace

int pc_colour_of(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  for (int c = 0; c < 16; ++c)
    if (platform::PC_PALETTE[static_cast<std::size_t>(c)] == platform::Rgb{r, g, b}) return c;
  return OUTSIDE_PALETTE;
}

bool decode_png(std::string_view png, int& width, int& height, std::vector<int>& pixels) {
  png_image image;
  // libpng's simplified API wants the struct zeroed and its version set before the read begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
  // Set between the two read calls, this makes libpng convert whatever the PNG holds to three
  // bytes a pixel, which the indexing by i * 3 below relies on.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = pc_colour_of(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
  return true;
}

// The canvas size comes from width() and height(), which read the four size members, so those must
// stay declared before canvas_ in the class.
PixelTerminal::PixelTerminal(int rows, int cols, int cell_width, int cell_height)
    : rows_(rows), cols_(cols), cell_width_(cell_width), cell_height_(cell_height),
      canvas_(static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()), 0),
      chars_(static_cast<std::size_t>(rows * cols), 0) {}

// A character hides its whole cell, not just its strokes, and a written space counts too, being
// non-zero. With cells of 6x13, pixel 13,5 belongs to row 0, column 2. The caller keeps x and y
// inside the terminal.
int PixelTerminal::pixel(int x, int y) const {
  if (character(y / cell_height_, x / cell_width_) != 0) return UNDER_CHARACTER;
  return canvas_[static_cast<std::size_t>(y * width() + x)];
}

char32_t PixelTerminal::character(int row, int col) const {
  return chars_[static_cast<std::size_t>(row * cols_ + col)];
}

// Blackens the pixels of a block of cells, cut to the terminal's edges; characters in those cells
// stay.
void PixelTerminal::clear_rect(int row, int col, int rows, int cols) {
  for (int r = std::max(row, 0); r < std::min(row + rows, rows_); ++r)
    for (int c = std::max(col, 0); c < std::min(col + cols, cols_); ++c)
      for (int y = r * cell_height_; y < (r + 1) * cell_height_; ++y)
        std::fill_n(canvas_.begin() + y * width() + c * cell_width_, cell_width_, 0);
}

void PixelTerminal::paint(int row, int col, int w, int h, const std::vector<int>& pixels,
                          const char* kind, bool replaces_text, bool ends_inside_cells) {
  ++images_;
  placed_.push_back({row, col, w, h});
  const int x0 = col * cell_width_, y0 = row * cell_height_;
  if (!ends_inside_cells && (w % cell_width_ != 0 || h % cell_height_ != 0))
    problems_.push_back(std::string(kind) + " image of " + std::to_string(w) + "x" +
                        std::to_string(h) + " pixels is not on whole cells");
  if (x0 + w > width() || y0 + h > height() || row < 0 || col < 0)
    problems_.push_back(std::string(kind) + " image at cell " + std::to_string(row) + "," +
                        std::to_string(col) + " of " + std::to_string(w) + "x" + std::to_string(h) +
                        " pixels reaches outside the terminal");
  for (int y = 0; y < h && y0 + y < height(); ++y)
    for (int x = 0; x < w && x0 + x < width(); ++x)
      if (const int p = pixels[static_cast<std::size_t>(y * w + x)]; p != UNPAINTED)
        canvas_[static_cast<std::size_t>((y0 + y) * width() + x0 + x)] = p;
  // Cells covered in part lose their character as well, hence the rounding up: 20 pixels of height
  // on cells of 13 give (20 + 12) / 13 = 2 rows.
  if (replaces_text)
    for (int r = row; r < std::min(rows_, row + (h + cell_height_ - 1) / cell_height_); ++r)
      for (int c = col; c < std::min(cols_, col + (w + cell_width_ - 1) / cell_width_); ++c)
        chars_[static_cast<std::size_t>(r * cols_ + c)] = 0;
}

void PixelTerminal::sixel(std::string_view dcs) {
  std::string bytes(dcs);
  unsigned char *pixels = nullptr, *palette = nullptr;
  int w = 0, h = 0, ncolors = 0;
  if (SIXEL_FAILED(sixel_decode_raw(reinterpret_cast<unsigned char*>(bytes.data()),
                                    static_cast<int>(bytes.size()), &pixels, &w, &h, &palette,
                                    &ncolors, nullptr))) {
    problems_.push_back("a sixel image that does not decode");
    return;
  }
  // Pixels no sixel paints come back as 255: with P2 = 1 they keep what
  // the screen showed, else they take colour register 0, as xterm and
  // mlterm paint them (black unless the image defines it otherwise).
  const std::size_t start = dcs.find('q');
  // The parameters stand between the two introducer bytes and the "q". For "0;1;0" the text after
  // the first semicolon reads as 1, so unpainted pixels are left alone.
  const std::string params(dcs.substr(2, start == std::string_view::npos ? 0 : start - 2));
  const std::size_t semi = params.find(';');
  const bool leaves = semi != std::string::npos && std::atoi(params.c_str() + semi + 1) == 1;
  // Index 255 marks an unpainted pixel, so a 256th register could not be told apart from it.
  if (ncolors > 255) problems_.push_back("a sixel image of more than 255 colour registers");
  std::vector<int> pc(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // Sixel colours are given in percent: each is taken as the PC colour
  // within a step of rounding of it.
  const auto pc_of = [&](int index) {
    const unsigned char* p = palette + index * 3;
    int found = OUTSIDE_PALETTE;
    for (int c = 0; c < 16; ++c) {
      const platform::Rgb& q = platform::PC_PALETTE[static_cast<std::size_t>(c)];
      // A component of 170 is 66.7 percent; sent as 67 it comes back as about 171, which an exact
      // comparison would miss.
      if (std::abs(q[0] - p[0]) <= 3 && std::abs(q[1] - p[1]) <= 3 && std::abs(q[2] - p[2]) <= 3) found = c;
    }
    return found;
  };
  const int zero = ncolors > 0 ? pc_of(0) : 0;
  for (std::size_t i = 0; i < pc.size(); ++i)
    pc[i] = pixels[i] != 255 ? pc_of(pixels[i]) : leaves ? UNPAINTED : zero;
  // Freed after the loop because pc_of reads the palette through its pointer.
  std::free(pixels);
  std::free(palette);
  // An image that paints its zero bits paints its own width and height
  // alone, as xterm does, and may end inside a cell.
  paint(row_, col_, w, h, pc, "sixel", true, !leaves);
}

void PixelTerminal::kitty(std::string_view command) {
  const std::size_t semi = command.find(';');
  const std::string_view keys_text = command.substr(0, semi);
  const std::string_view payload = semi == std::string_view::npos ? "" : command.substr(semi + 1);
  auto keys = keys_of(keys_text, ',');
  if (keys.count("a") && keys["a"] == "d") {
    // Any delete command takes away all held images, whichever id it names.
    for (const auto& [id, p] : kitty_) clear_rect(p.row, p.col, p.rows, p.cols);
    kitty_.clear();
    return;
  }
  const bool first_chunk = kitty_data_.empty() && kitty_keys_.empty();
  // The first chunk's keys describe the whole image; from later chunks just "m" is read, where 1
  // means more data follows.
  if (first_chunk) kitty_keys_ = keys_text;
  kitty_data_ += payload;
  if (number(keys, "m") == 1) return;
  keys = keys_of(kitty_keys_, ',');
  // kitty (0.26) takes a frame edit's x and y from its last chunk.
  if (keys["a"] == "f" && !first_chunk) problems_.push_back("a kitty frame edit in several chunks");
  const std::string png = base64_decode(kitty_data_);
  // Cleared before the checks below, so an image that is turned down leaves nothing behind to be
  // joined to the next one.
  kitty_data_.clear();
  kitty_keys_.clear();
  int w = 0, h = 0;
  std::vector<int> pixels;
  if ((keys["a"] != "T" && keys["a"] != "f") || keys["f"] != "100" || !decode_png(png, w, h, pixels)) {
    problems_.push_back("a kitty image that does not decode");
    return;
  }
  if (keys["a"] == "f") {
    // A part of a held image, written over its first frame pixel for pixel.
    const auto held = kitty_.find(number(keys, "i"));
    const int x0 = number(keys, "x"), y0 = number(keys, "y");
    if (held == kitty_.end() || number(keys, "r") != 1 || keys["X"] != "1") {
      problems_.push_back("a kitty frame edit of no image, or blended");
      return;
    }
    // The edit's offset counts from the image's corner, not the cursor. In an image 10 cells of 6
    // wide, an edit at x = 48 may be 12 pixels wide but not 18.
    const Placement& p = held->second;
    if (x0 < 0 || y0 < 0 || x0 + w > p.cols * cell_width_ || y0 + h > p.rows * cell_height_) {
      problems_.push_back("a kitty frame edit outside its image");
      return;
    }
    // An edit counts as an image received but gets no entry in placed_, so the two can differ.
    ++images_;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        canvas_[static_cast<std::size_t>((p.row * cell_height_ + y0 + y) * width() + p.col * cell_width_ + x0 + x)] =
            pixels[static_cast<std::size_t>(y * w + x)];
    return;
  }
  // The cell counts must match the pixels exactly: 80 columns of 6 need a picture 480 wide.
  const Placement place{row_, col_, number(keys, "r"), number(keys, "c")};
  if (place.cols * cell_width_ != w || place.rows * cell_height_ != h)
    problems_.push_back("a kitty image of " + std::to_string(w) + "x" + std::to_string(h) +
                        " pixels the terminal scales to " + std::to_string(place.cols) + "x" +
                        std::to_string(place.rows) + " cells");
  if (keys["C"] != "1") problems_.push_back("a kitty image that moves the cursor");
  const int id = number(keys, "i");
  // Sending an id again replaces its image; the old area is blackened first, since the new one may
  // lie elsewhere or be smaller.
  if (auto old = kitty_.find(id); old != kitty_.end())
    clear_rect(old->second.row, old->second.col, old->second.rows, old->second.cols);
  kitty_[id] = place;
  // Text is kept here, unlike for the other two protocols: characters already in these cells still
  // cover the picture.
  paint(row_, col_, w, h, pixels, "kitty", false);
}

void PixelTerminal::iterm(std::string_view osc) {
  const std::size_t colon = osc.find(':');
  // Other operating system commands, such as a window title, end here without a problem noted. The
  // prefix is ten characters long, which is where the keys start.
  if (!osc.starts_with("1337;File=") || colon == std::string_view::npos) return;
  auto keys = keys_of(osc.substr(10, colon - 10), ';');
  int w = 0, h = 0;
  std::vector<int> pixels;
  if (keys["inline"] != "1" || !decode_png(base64_decode(osc.substr(colon + 1)), w, h, pixels)) {
    problems_.push_back("an iTerm2 image that does not decode");
    return;
  }
  // A size left out or given as "auto" reads as 0 and so is noted too.
  if (number(keys, "width") * cell_width_ != w || number(keys, "height") * cell_height_ != h)
    problems_.push_back("an iTerm2 image the terminal scales");
  paint(row_, col_, w, h, pixels, "iTerm2", true);
}

void PixelTerminal::feed(std::string_view input) {
  pending_ += input;
  std::string_view b = pending_;
  std::size_t i = 0;
  // Gives where the contents end and where the next sequence starts, or npos twice while the
  // terminator has not fully arrived. BEL is accepted as an end for "]" strings alone.
  auto string_end = [&](std::size_t from, bool bel) {
    for (std::size_t j = from; j < b.size(); ++j) {
      if (bel && b[j] == '\a') return std::pair{j, j + 1};
      if (b[j] == '\x1b' && j + 1 < b.size() && b[j + 1] == '\\') return std::pair{j, j + 2};
    }
    return std::pair{std::string_view::npos, std::string_view::npos};
  };
  while (i < b.size()) {
    const unsigned char c = static_cast<unsigned char>(b[i]);
    if (c == 0x1b) {
      if (i + 1 >= b.size()) break;
      const char k = b[i + 1];
      if (k == '[') {
        std::size_t j = i + 2;
        while (j < b.size() && (b[j] < 0x40 || b[j] > 0x7E)) ++j;
        if (j >= b.size()) break;
        const std::string params(b.substr(i + 2, j - i - 2));
        if (b[j] == 'H') {
          // Positions count from 1 in the sequence and from 0 here: "5;10" is row 4, column 9.
          // Empty parameters give -1, which the clamps below turn into the top left corner.
          row_ = std::atoi(params.c_str()) - 1;
          const std::size_t semi = params.find(';');
          col_ = semi == std::string::npos ? 0 : std::atoi(params.c_str() + semi + 1) - 1;
          row_ = std::max(row_, 0);
          col_ = std::max(col_, 0);
        } else if (b[j] >= 'A' && b[j] <= 'D') {
          // Moves up, down, on and back, by 1 where no count is given.
          const int n = std::max(std::atoi(params.c_str()), 1);
          if (b[j] == 'A') row_ = std::max(row_ - n, 0);
          if (b[j] == 'B') row_ = std::min(row_ + n, rows_ - 1);
          if (b[j] == 'C') col_ = std::min(col_ + n, cols_ - 1);
          if (b[j] == 'D') col_ = std::max(col_ - n, 0);
        } else if (b[j] == 'J' && params == "2") {
          // Clearing the screen also forgets the held kitty images, so a later frame edit finds
          // none; the cursor stays.
          std::fill(canvas_.begin(), canvas_.end(), 0);
          std::fill(chars_.begin(), chars_.end(), 0);
          kitty_.clear();
        }
        i = j + 1;
      } else if (k == 'P' || k == '_' || k == ']') {
        const auto [end, next] = string_end(i + 2, k == ']');
        // Leaves i at the sequence's start, so all of it stays pending and is scanned again with
        // the next bytes.
        if (end == std::string_view::npos) break;
        if (k == 'P') sixel(b.substr(i, next - i));
        else if (k == '_' && b[i + 2] == 'G') kitty(b.substr(i + 3, end - i - 3));
        else if (k == ']') iterm(b.substr(i + 2, end - i - 2));
        i = next;
      } else {
        i += 2;
      }
    } else if (c < 0x20) {
      // Backspace is the one control character that moves the cursor; carriage return and line
      // feed are skipped.
      if (c == '\b') col_ = std::max(col_ - 1, 0);
      ++i;
    } else {
      // A character: UTF-8, one cell.
      std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      if (i + n > b.size()) break;
      // The mask strips the length bits of the lead byte: for E2 95 94, n is 3, E2 & 0F is 2, and
      // two rounds of six bits make it 0x95, then 0x2554.
      char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
      for (std::size_t k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(b[i + k]) & 0x3F);
      // A cursor position sequence is not limited at the far edges, so the cursor may stand
      // outside the grid.
      if (row_ < rows_ && col_ < cols_) chars_[static_cast<std::size_t>(row_ * cols_ + col_)] = cp;
      // No wrapping: after the last column, further characters overwrite that same cell.
      col_ = std::min(col_ + 1, cols_ - 1);
      i += n;
    }
  }
  // Done last, because b is a view into pending_ and erasing earlier would shift the bytes under
  // it.
  pending_.erase(0, i);
}

}  // namespace e2e
