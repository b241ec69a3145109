/*
 * Joins the trimmed model name and the port; a position outside the list leaves the name empty.
 */
#include "print/printer_line.h"

#include "print/printer_description.h"

namespace print {

std::string printer_line_text(const selection::PrinterChoice& choice) {
  std::string text = "\x20\x10 Printer output styled for ";
  text += printer_name_trimmed(choice.printer);
  text += " \xAF ";
  text += choice.port;
  text += " \x11\x20";
  return text;
}

}  // namespace print
