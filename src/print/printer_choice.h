// The menus that change the user's printer choice (the model's position in
// the printer list and the output port or file), the check of a port read
// from outside, the parallel port check before printing, and printing a
// picture with a choice.
#pragma once

#include <string_view>

#include "print/printer_count.h"
#include "print/raster_dump.h"
#include "selection/printer_choice.h"

namespace print {

constexpr int PRINTER_PAGE_SIZE = 22;
constexpr int PRINTER_PAGES = (PRINTER_COUNT + PRINTER_PAGE_SIZE - 1) / PRINTER_PAGE_SIZE;  // 6

// An output port the program may use: "LPT1".."LPT3", "COM1".."COM4", or a
// print file "F%02d%02d.DAT" with month 01..12 and day 01..31. Anything else
// read from outside should become "LPT1".
bool output_port_valid(std::string_view port);

// Main-menu action "Assign a printer and output port": the paged printer
// list, then the port menu, whose print file is named for month (0 =
// January) and day. Changes choice only when a port is chosen; true then.
bool printer_menu(selection::PrinterChoice& choice, int month, int day);
// The "Connect to" menu for the model at list position printer: 0 after Esc
// (nothing changed), else the chosen item's index + 1 after storing the
// model and the port in choice.
int port_menu(int printer, selection::PrinterChoice& choice, int month, int day);

// Null when printing may start on port; otherwise the text of the parallel
// port's problem. Only LPT1..LPT3 are examined.
const char* printer_status_message(std::string_view port);
// The message for a BIOS printer status byte, null for ready.
const char* printer_status_text(int status);

// Prints a picture in a BIOS video mode's layout (6 CGA, 16 EGA, 18 VGA, ...)
// with the model and the port of a printer choice: 8 inches along the paper,
// 1 inch from the left and the top. 1 when the job was written without
// error, else 0 (raster_error says why).
int print_chart_screen(const selection::PrinterChoice& choice, const PixelSource& picture,
                       int bios_mode);

// The graphics framebuffer as a picture, and its BIOS mode.
PixelSource framebuffer_picture();
int framebuffer_mode();

}  // namespace print
