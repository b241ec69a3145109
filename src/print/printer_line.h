// The printer status line of the main screen: the chosen model and where its
// output goes, on row 19.
#pragma once

#include <string>

namespace print {

constexpr int PRINTER_LINE_ROW = 19;

// " ► Printer output styled for <model> » <port> ◄ " in code page 437.
std::string printer_line_text();

// Draws it framed on row 19 (the shell's status line).
void printer_line_draw();

}  // namespace print
