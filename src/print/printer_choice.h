// The user's printer choice: the model's position in the printer list and the
// output port or file. Set by the profile reader, changed by the port menu,
// written back by the profile writer.
#pragma once

namespace print {

constexpr int PRINTER_COUNT = 124;
constexpr int DEFAULT_PRINTER = 46;  // "Epson MX-80"

extern int selected_printer;  // 0 .. PRINTER_COUNT - 1
extern char output_port[10];  // "LPT1".."LPT3", "COM1".."COM4" or "Fmmdd.DAT"

}  // namespace print
