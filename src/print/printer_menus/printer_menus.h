// The menus that change the user's printer choice: the model's position in
// the printer list, then the output port or print file it goes to.
#pragma once

#include "print/printer_count.h"
#include "selection/printer_choice.h"

namespace print {

constexpr int PRINTER_PAGE_SIZE = 22;
constexpr int PRINTER_PAGES = (PRINTER_COUNT + PRINTER_PAGE_SIZE - 1) / PRINTER_PAGE_SIZE;  // 6

// Main-menu action "Assign a printer and output port": the paged printer
// list, then the port menu, whose print file is named for month (0 =
// January) and day. Changes choice only when a port is chosen; true then.
bool printer_menu(selection::PrinterChoice& choice, int month, int day);
// The "Connect to" menu for the model at list position printer: 0 after Esc
// (nothing changed), else the chosen item's index + 1 after storing the
// model and the port in choice.
int port_menu(int printer, selection::PrinterChoice& choice, int month, int day);

}  // namespace print
