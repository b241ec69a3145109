/*
 * Checks the code page 437 glyphs in both directions. Printable codes are compared with iconv, the
 * control codes with glyphs written out by hand, and the last test sends codes to Unicode and
 * back.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

// glibc's converter is an independent source for the printable codes; it
// maps 0x00-0x1F and 0x7F to control codes, which the display never shows.
std::string iconv_utf8(unsigned char code) {
  iconv_t cd = iconv_open("UTF-8", "CP437");
  // Without a converter the comparisons fail, except for the code of "?" itself, instead of
  // passing unnoticed.
  if (cd == reinterpret_cast<iconv_t>(-1)) return "?";
  char in[1] = {static_cast<char>(code)};
  char out[8] = {};
  char* ip = in;
  char* op = out;
  size_t il = 1, ol = sizeof out;
  iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  // iconv moves op past what it wrote, so this takes just the converted bytes.
  return std::string(out, op);
}

TEST(Cp437, PrintableCodesMatchTheSystemConverter) {
  for (int c = 0x20; c < 0x100; ++c) {
    if (c == 0x7F) continue;
    EXPECT_EQ(std::string(platform::cp437_utf8(static_cast<std::uint8_t>(c))),
              iconv_utf8(static_cast<unsigned char>(c)))
        << "code " << c;
  }
}

TEST(Cp437, ControlCodesShowTheirDisplayGlyphs) {
  const std::string low = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
  std::string shown;
  for (int c = 0; c < 0x20; ++c) shown += platform::cp437_utf8(static_cast<std::uint8_t>(c));
  EXPECT_EQ(shown, low);
  EXPECT_EQ(platform::cp437_utf8(0x7F), "⌂");
  std::string frame;
  platform::append_cp437_as_utf8("\xC9\xCD\xBB\xF8\x10", frame);
  EXPECT_EQ(frame, "╔═╗°►");
}

TEST(Cp437, EveryGlyphMapsBackToItsCode) {
  // Starts at 1 because code 0 shows as a blank, and a blank maps back to 32.
  for (int c = 1; c < 0x100; ++c) {
    EXPECT_EQ(platform::unicode_to_cp437(platform::cp437_to_unicode(static_cast<std::uint8_t>(c))), c)
        << "code " << c;
  }
  EXPECT_EQ(platform::unicode_to_cp437(U'€'), -1);
  EXPECT_EQ(platform::unicode_to_cp437(U' '), 32);
}

}  // namespace
