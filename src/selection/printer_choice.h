// The user's printer choice as a value: the model's position in the printer
// list and the output port or print file it goes to.
#pragma once

#include <string>

namespace selection {

constexpr int DEFAULT_PRINTER = 46;  // "Epson MX-80"
constexpr const char* DEFAULT_PORT = "LPT1";

struct PrinterChoice {
  int printer = DEFAULT_PRINTER;  // 0 .. the printer count - 1
  std::string port = DEFAULT_PORT;  // "LPT1".."LPT3", "COM1".."COM4" or "Fmmdd.DAT"
};

}  // namespace selection
