#include "print/printer_line.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/headless/headless.h"
#include "print/printer_choice.h"
#include "screen/video.h"

namespace print {
namespace {

namespace hl = platform::headless;

class PrinterLine : public ::testing::Test {
 protected:
  void SetUp() override {
    hl::reset();
    screen::toolkit_reset();
    saved_printer_ = selected_printer;
    std::memcpy(saved_port_, output_port, sizeof output_port);
  }
  void TearDown() override {
    selected_printer = saved_printer_;
    std::memcpy(output_port, saved_port_, sizeof output_port);
  }
  int saved_printer_ = 0;
  char saved_port_[10] = {};
};

TEST_F(PrinterLine, NamesTheTrimmedModelAndThePort) {
  struct Case {
    int printer;
    const char* port;
    const char* text;
  };
  const Case cases[] = {
      {DEFAULT_PRINTER, "LPT1", " \x10 Printer output styled for Epson MX-80 \xAF LPT1 \x11 "},
      {64, "COM2", " \x10 Printer output styled for IDS IDS-480 \xAF COM2 \x11 "},
      {89, "F0615.DAT",
       " \x10 Printer output styled for Okidata Okimate 20 (IBM) \xAF F0615.DAT \x11 "},
  };
  for (const Case& c : cases) {
    selected_printer = c.printer;
    std::strcpy(output_port, c.port);
    EXPECT_EQ(printer_line_text(), c.text);
  }
}

TEST_F(PrinterLine, IsDrawnFramedAndCentredOnRow19) {
  selected_printer = 89;  // the longest name, 24 characters
  std::strcpy(output_port, "F0615.DAT");
  printer_line_draw();
  const std::string text = printer_line_text();
  const int n = static_cast<int>(text.size());
  const int col = (80 - n) / 2;
  EXPECT_EQ(hl::row_text(19, col, n), text);
  for (int i = 0; i < n; ++i) EXPECT_EQ(hl::attr_at(19, col + i), 0x6F) << i;
  // The frame one cell wider than the text on each side, rows 18..20.
  EXPECT_EQ(hl::attr_at(18, col - 1), 0x1E);
  EXPECT_NE(hl::char_at(18, col), ' ');
  EXPECT_NE(hl::char_at(20, col + n - 1), ' ');
  EXPECT_NE(hl::char_at(19, col - 1), ' ');
  EXPECT_NE(hl::char_at(19, col + n), ' ');
  EXPECT_EQ(hl::char_at(19, col - 2), ' ');
}

}  // namespace
}  // namespace print
