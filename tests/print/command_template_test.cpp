// The template language, the position template and the byte transform.
#include <gtest/gtest.h>

#include <string>

#include "print/command_template.h"

namespace print {
namespace {

using namespace std::string_literals;

// The braces give every field not set here a defined value, so a test states only what it depends
// on. The defaults are 8 dots per byte on 24 pins at 180 dpi both ways.
PrinterDescription model(int dots = 8, int pins = 24, int h_dpi = 180, int v_dpi = 180) {
  PrinterDescription d{};
  d.id = 999;
  d.colours = 2;
  d.dots_per_byte = dots;
  d.pins = pins;
  d.h_dpi = h_dpi;
  d.v_dpi = v_dpi;
  return d;
}

TEST(CommandTemplate, TokensSendTheirValuesInEachFormat) {
  struct Case {
    const char* text;
    int columns, bytes, x, y;
    // A std::string rather than a char pointer, because expected output may hold zero bytes: the
    // <WH> row for 113 begins with one.
    std::string sent;
  };
  // A digit is a minimum width filled with zeros: 17 in <C4> is 0017, but 1080 in <C1> keeps all
  // its digits. L and H send two bytes, low or high first: 1080 is 0x0438, so 38 04 or 04 38. F
  // sends as many line feeds as the value, none for 0.
  const Case cases[] = {
      {"<C4>", 17, 0, 0, 0, "0017"},
      {"<c4>", 17, 0, 0, 0, "0017"},  // letters are case-insensitive
      {"<C1>", 1080, 0, 0, 0, "1080"},
      {"<C5>", 640, 0, 0, 0, "00640"},
      {"<C>", 640, 0, 0, 0, "640"},
      {"<C0>", 0, 0, 0, 0, "0"},
      {"<Ca>", 7, 0, 0, 0, "7"},
      {"<CL>", 1080, 0, 0, 0, "\x38\x04"},
      {"<cl>", 1080, 0, 0, 0, "\x38\x04"},
      {"<CH>", 1080, 0, 0, 0, "\x04\x38"},
      {"<WH>", 0, 113, 0, 0, "\x00\x71"s},
      {"<XC>", 0, 0, 15, 0, "\x0f"},
      {"<YF>", 0, 0, 0, 3, "\n\n\n"},
      {"<YF>", 0, 0, 0, 0, ""},
      {"<R>R", 0, 0, 0, 0, "150R"},
      {"<H>,<V>", 0, 0, 0, 0, "150,72"},
      {"<P>", 0, 113, 0, 0, "904"},  // 113 * 8 / 1 pin
      {"<<C>", 0, 0, 0, 0, "<"},     // any other letter is its own code
      {"<qC><Q3>", 0, 0, 0, 0, "Q081"},  // ... a small letter that of its capital
      {"<C4xyz>|", 5, 0, 0, 0, "0005|"},  // bytes up to the next ">" belong to the token
      {"\033*b<W>W", 0, 113, 0, 0, "\033*b113W"},
      {"ESC [<W>;<W>;<R>.r", 0, 9, 0, 0, "ESC [9;9;150.r"},
  };
  // The two resolutions differ so that <H> and <V> can't be swapped unnoticed.
  const PrinterDescription d = model(8, 1, 150, 72);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TemplateValues v;
    v.columns = c.columns;
    v.bytes = c.bytes;
    v.x = c.x;
    v.y = c.y;
    std::string out;
    EXPECT_EQ(expand_template(c.text, d, v, out), 0);
    EXPECT_EQ(out, c.sent);
  }
}

TEST(CommandTemplate, PRoundsToTheNearestDot) {
  // W * dots per byte / pins: 10 * 6 / 8 = 7.5 -> 8, 9 * 6 / 8 = 6.75 -> 7, 3 * 7 / 8 = 2.6 -> 3
  struct Case {
    int dots, pins, bytes;
    std::string sent;
  };
  // The last row divides evenly, 3240 * 8 / 24 = 1080, so rounding must leave it alone.
  const Case cases[] = {{6, 8, 10, "8"}, {6, 8, 9, "7"}, {7, 8, 3, "3"}, {8, 24, 3240, "1080"}};
  for (const Case& c : cases) {
    TemplateValues v;
    v.bytes = c.bytes;
    std::string out;
    expand_template("<P>", model(c.dots, c.pins), v, out);
    EXPECT_EQ(out, c.sent) << c.dots << " " << c.pins << " " << c.bytes;
  }
}

TEST(CommandTemplate, AnUndefinedFormatLetterSendsNothingAndFails) {
  const PrinterDescription d = model();
  struct Case {
    const char* text;
    std::string sent;
  };
  // An error is remembered but doesn't stop the expansion. In the third row <CZ> sends nothing, x
  // is copied, <C> sends the default 0, and the call still returns TEMPLATE_ERROR. A text that
  // ends inside a token is an error too.
  const Case cases[] = {
      {"\034<WB>", "\034"},
      {"a<C9>b", "ab"},
      {"<CZ>x<C>", "x0"},  // the rest is still expanded
      {"x<", "x"},         // no value letter
      {"x<C", "x"},        // no format letter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TemplateValues v;
    std::string out;
    EXPECT_EQ(expand_template(c.text, d, v, out), TEMPLATE_ERROR);
    EXPECT_EQ(out, c.sent);
  }
}

TEST(CommandTemplate, PlaneTokens) {
  const PrinterDescription d = model(8, 1);
  TemplateValues v;
  v.mode_planes = 4;
  std::string out;
  // <U1> does two things: it sends mode_planes and also stores it in plane_count, which is checked
  // below.
  EXPECT_EQ(expand_template("\033*r<U1>U", d, v, out), 0);
  EXPECT_EQ(out, "\033*r4U");
  EXPECT_EQ(v.plane_count, 4);

  // S: "V" for every plane but the last, which gets "W".
  std::string planes;
  // Planes count from 1, and the same v is used on purpose, with the plane_count that <U1> left in
  // it. The calls add to the string without clearing it, which is how four of them build VVVW.
  for (v.plane = 1; v.plane <= 4; ++v.plane) expand_template("<s>", d, v, planes);
  EXPECT_EQ(planes, "VVVW");

  // Fresh values, so that the plane_count of 2 checked below can only come from <Z>.
  TemplateValues z;
  z.mode_planes = 2;
  out.clear();
  EXPECT_EQ(expand_template("\033*v18W<Z>.", d, z, out), 0);
  // These are 18 bytes, the length announced by the 18W before them. The s suffix is needed
  // because the block starts with a zero byte.
  const std::string block = "\0\0\x02\x08\x08\x08\0\x5a\0\x58\0\x55\0\x04\0\x04\0\x06"s;
  EXPECT_EQ(out, "\033*v18W" + block + ".");
  EXPECT_EQ(z.plane_count, 2);
}

TEST(CommandTemplate, PaletteGivesFourCommandsPerColour) {
  TemplateValues v;
  std::string out;
  EXPECT_EQ(expand_template("<T>", model(), v, out), 0);
  std::string expected;
  const int rgb[8][3] = {{90, 88, 85}, {5, 6, 36},  {30, 53, 16}, {12, 39, 73},
                         {53, 8, 14},  {65, 19, 43}, {89, 85, 19}, {4, 4, 6}};
  // Sixteen colours come from eight rows, the second half repeating the first under its own index:
  // colour 9 sends 5, 6, 36 and then 9I.
  for (int i = 0; i < 16; ++i) {
    const int* c = rgb[i % 8];
    expected += "\033*v" + std::to_string(c[0]) + "A\033*v" + std::to_string(c[1]) + "B\033*v" +
                std::to_string(c[2]) + "C\033*v" + std::to_string(i) + "I";
  }
  EXPECT_EQ(out, expected);
  // Written out by hand, so a slip in the loop above can't hide the same slip in the palette.
  EXPECT_EQ(out.substr(0, 23), "\033*v90A\033*v88B\033*v85C\033*v0I");
}

TEST(PositionTemplate, PartsAreSentWhenTheirValueIsNotZero) {
  struct Case {
    std::string text;
    int left, top;
    std::string sent;
    int x, y;
  };
  // The number before the first colon is multiplied by left or top and divided by 100: 300 with
  // left 150 is 450, 720 with top 50 is 360. Later colons and zero bytes are ordinary data. A
  // second part without a <Y> token, as in the rows starting with 10 and 160, is still sent but
  // leaves v.y at 0.
  const Case cases[] = {
      {"300:\033*p<X>x||300:\033*p<Y>Y", 100, 100, "\033*p300x\033*p300Y", 300, 300},
      {"15:\033g\033l<XC>||15:\033A\004<YF>", 100, 100,
       "\033g\033l\x0f\033A\004" + std::string(15, '\n'), 15, 15},
      {"10:<XC>||8:\033A\010", 100, 100, "\x0a\033A\010", 10, 0},
      {"\033*p<X>x<Y>Y", 100, 100, "", 0, 0},            // no number: value 0
      {"15:\033g<XC>||15:<YF>", 0, 100, std::string(15, '\n'), 0, 15},  // X computes to 0
      {"300:<X>|| 720:<Y>V", 150, 50, "450360V", 450, 360},  // blanks before the number
      {"720:<x>", 100, 100, "", 0, 0},                     // lower-case x is any other byte
      {"12:\033:\033X<XC>\0||15:\033A\004<YF>"s, 100, 100,
       "\033:\033X\x0c\0\033A\004"s + std::string(15, '\n'), 12, 15},
      {"160:\033$<X>||12:\033A\006", 100, 100, "\033$160\033A\006", 160, 0},
      {"3:<X>", 50, 0, "2", 2, 0},  // 1.5 rounds away from zero
      {"99999999999999999999999:<X>", 100, 0, "2147483647", 2147483647, 0},  // too large: the largest
  };
  const PrinterDescription d = model();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TemplateValues v;
    std::string out;
    EXPECT_EQ(expand_position_template(c.text, c.left, c.top, d, v, out), 0);
    EXPECT_EQ(out, c.sent);
    EXPECT_EQ(v.x, c.x);
    EXPECT_EQ(v.y, c.y);
  }
}

TEST(PositionTemplate, ATemplateErrorInASentPartFails) {
  TemplateValues v;
  std::string out;
  // The bad token drops only itself: a and b around it go out, and so does the second part. That
  // part's success must not replace the error.
  EXPECT_EQ(expand_position_template("5:a<XQ>b||7:c", 100, 100, model(), v, out), TEMPLATE_ERROR);
  EXPECT_EQ(out, "abc");
}

TEST(ByteTransform, ReverseShiftOrAddAndDoubling) {
  struct Case {
    int reverse, shift, or_mask, add, double_byte;
    std::uint8_t dots;
    std::string sent;
  };
  // Mirroring comes first and the other steps work on its result: 0x20 becomes 0x04, and adding 63
  // gives 0x43. Doubling is decided last, on the finished byte, so 0xC0 is sent twice because it
  // mirrors to 3. A double_byte of 0 turns doubling off.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0xA5, "\xa5"},         // no transform
      {1, 0, 0, 0, 0, 0x80, "\x01"},         // the top dot into bit 0
      {1, 0, 0, 0, 0, 0x12, "\x48"},
      {0, 0, 64, 0, 0, 0x05, "\x45"},        // Anadex
      {1, 0, 0, 63, 0, 0x20, "\x43"},        // DEC: top of six dots -> bit 2, + 63
      {1, 0, 0, 32, 0, 0x00, "\x20"},        // Centronix
      {1, 0, 0, 128, 0, 0xFF, "\x7f"},       // Seikosha: only the low 8 bits go out
      {1, 1, 128, 0, 0, 0x40, "\x84"},       // Tandy DMP 130: 0x02 << 1 | 0x80
      {1, 0, 0, 0, 3, 0xC0, "\x03\x03"},     // IDS: ETX is sent twice
      {0, 0, 0, 0, 3, 0x03, "\x03\x03"},
      {0, 0, 0, 0, 3, 0x00, "\x00"s},        // 0 is never doubled
      {1, 0, 0, 0, 3, 0x00, "\x00"s},
      {0, 0, 0, 0, 3, 0x04, "\x04"},
  };
  for (const Case& c : cases) {
    PrinterDescription d = model();
    d.reverse = c.reverse;
    d.shift = c.shift;
    d.or_mask = c.or_mask;
    d.add = c.add;
    d.double_byte = c.double_byte;
    std::string out;
    transform_byte(d, c.dots, out);
    EXPECT_EQ(out, c.sent) << "dots " << int(c.dots) << " reverse " << c.reverse << " add " << c.add;
  }
}

TEST(ByteTransform, ReverseIsABitMirrorForEveryByte) {
  PrinterDescription d = model();
  d.reverse = 1;
  for (int b = 0; b < 256; ++b) {
    int mirrored = 0;
    // Bit k moves to bit 7 - k: 0x12 has bits 1 and 4 set, which become bits 6 and 3, or 0x48.
    for (int k = 0; k < 8; ++k)
      if (b & (1 << k)) mirrored |= 0x80 >> k;
    std::string out;
    transform_byte(d, static_cast<std::uint8_t>(b), out);
    ASSERT_EQ(out, std::string(1, static_cast<char>(mirrored))) << b;
  }
}

TEST(Colours, SevenInkMap) {
  // The index is the colour. Colours 9 to 15 repeat the inks of 1 to 7, but 8 doesn't repeat 0: it
  // has ink 0 where colour 0 has 7.
  const std::array<std::uint8_t, 16> expected = {7, 3, 6, 2, 5, 1, 4, 7, 0, 3, 6, 2, 5, 1, 4, 7};
  EXPECT_EQ(ink_of_colour, expected);
}

}  // namespace
}  // namespace print
