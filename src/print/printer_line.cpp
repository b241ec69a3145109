#include "print/printer_line.h"

#include "print/printer_choice.h"
#include "print/printer_description.h"
#include "shell/status_lines.h"

namespace print {

std::string printer_line_text() {
  std::string text = "\x20\x10 Printer output styled for ";
  text += printer_name_trimmed(selected_printer);
  text += " \xAF ";
  text += output_port;
  text += " \x11\x20";
  return text;
}

void printer_line_draw() { shell::status_line(printer_line_text(), PRINTER_LINE_ROW); }

}  // namespace print
