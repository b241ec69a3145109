#include "print/printer_choice.h"

namespace print {

int selected_printer = DEFAULT_PRINTER;
char output_port[10] = "LPT1";

}  // namespace print
