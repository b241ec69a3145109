// The text of the main screen's printer status line: the chosen model and
// where its output goes.
#pragma once

#include <string>

#include "selection/printer_choice.h"

namespace print {

// " ► Printer output styled for <model> » <port> ◄ " in code page 437.
std::string printer_line_text(const selection::PrinterChoice& choice);

}  // namespace print
