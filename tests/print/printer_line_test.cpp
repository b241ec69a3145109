/*
 * Checks the exact text, arrow and marker bytes included, that printer_line_text builds from a
 * printer position and a port name: the default printer, another model, and a print file in place
 * of a port.
 */
#include "print/printer_line.h"

#include <gtest/gtest.h>

namespace print {
namespace {

TEST(PrinterLine, NamesTheTrimmedModelAndThePort) {
  struct Case {
    int printer;
    const char* port;
    const char* text;
  };
  const Case cases[] = {
      {selection::DEFAULT_PRINTER, "LPT1",
       " \x10 Printer output styled for Epson MX-80 \xAF LPT1 \x11 "},
      {64, "COM2", " \x10 Printer output styled for IDS IDS-480 \xAF COM2 \x11 "},
      {89, "F0615.DAT",
       " \x10 Printer output styled for Okidata Okimate 20 (IBM) \xAF F0615.DAT \x11 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printer_line_text({c.printer, c.port}), c.text);
  }
}

}  // namespace
}  // namespace print
