#include "shell/selection.h"

namespace shell {

selection::Selection selection;
selection::PrinterChoice printer_choice;

std::array<int, 12> month_days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace shell
