/*
 * Lets the user pick a printer and port, checks port names and parallel port status, and starts
 * the printing of a picture. printer_menu opens the first list page; pages open one another
 * recursively and share a Paging, and picking a model leads to port_menu, which writes the choice.
 * print_chart_screen later uses that choice to set up the raster engine's pixel source, printer,
 * video mode and ink map before it prints.
 */
#include "print/printer_choice.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/pc.h"
#include "print/printer_description.h"
#include "print/raster_dump.h"
#include "screen/menu.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace print {

namespace {

constexpr int PORT_COUNT = 10;
constexpr int FILE_PORT = 9;
// The tenth entry is rewritten with the print file's name each time the
// port menu opens.
std::array<std::string, PORT_COUNT> port_names = {"LPT1", "LPT2", "LPT3", "-",    "COM1",
                                                  "COM2", "COM3", "COM4", "-",    "DUMMY_OUT"};

constexpr int ARROW_LIT = 0xEE;
constexpr int ARROW_DIM = 0x6F;

const char* const MSG_OFF = "Printer is off or not connected to designated port.";
const char* const MSG_OFF_LINE = "Printer is not on line.";
const char* const MSG_PAPER = "Printer is out of paper or warming up.";
const char* const MSG_IO = "I/O ERROR";

// Shared by all calls of printer_status_message, so a returned text lasts until a later call
// overwrites it.
char status_message[70];

// While the printer list is open.
struct Paging {
  selection::PrinterChoice& choice;
  int month, day;  // of the print file's name
  int page = 0;
  // Ends the loops of all open pages, since the enclosing calls test it as they resume.
  bool done = false;
  bool chosen = false;
  // Kept outside the pages, so a page that is closed and opened again starts at its old item.
  std::array<int, PRINTER_PAGES> highlight{};
};

void put_arrow(int row, int col, int ch, bool lit) {
  screen::screen_goto(row, col);
  screen::cell_put(ch, lit ? ARROW_LIT : ARROW_DIM);
}

// Shows page p and handles its keys. Right opens the next page by recursion on top of this one;
// Left ends the call and so uncovers the previous page, whose loop then continues. The depth is
// bounded by PRINTER_PAGES.
void open_page(Paging& pg, int p) {
  const int first = PRINTER_PAGE_SIZE * p;
  // The last page may be shorter: page 1 starts at position 22 and takes 22 names or whatever is
  // left.
  const int count = std::min(PRINTER_PAGE_SIZE, PRINTER_COUNT - first);
  std::array<std::string_view, PRINTER_PAGE_SIZE> items;
  for (int i = 0; i < count; ++i) items[i] = printer_names[first + i];
  const std::span<const std::string_view> page_items(items.data(), count);
  // Pages cascade to the right, so page 2 opens at column 18 and leaves part of the earlier ones
  // in view.
  const int left = 9 * p;
  int m = screen::menu_open(0, left, "\264 'Enter' Keeps 'ESC' Exits \303", page_items, 1);
  if (m < 0) {
    pg.done = true;
    return;
  }
  screen::window_caption(screen::menu_get(m)->window, "   More   ", 0);
  // One more than the number of items on the page, which is 23 for a full page of 22.
  const int bottom = std::min(23, PRINTER_COUNT + 1 - first);
  // Codes 27 and 26 are the left and right arrows of code page 437; an arrow is lit when there is
  // a page on its side.
  put_arrow(bottom, left + 11, 27, p > 0);
  put_arrow(bottom, left + 18, 26, p < PRINTER_PAGES - 1);
  while (!pg.done) {
    screen::menu_mouse_area(0, left, page_items);
    // The complement of an index is negative (0 becomes -1, 3 becomes -4), which sets it apart
    // from the plain 0 that port_menu passes.
    int r = screen::menu_select(m, ~pg.highlight[p]);
    int current = screen::menu_get(m)->current;
    if (current >= 0) pg.highlight[p] = current;
    if (r == screen::MENU_ESC) {
      pg.done = true;
    } else if (r == screen::MENU_RIGHT) {
      if (p < PRINTER_PAGES - 1) {
        screen::menu_item_normal(m, pg.highlight[p]);
        pg.page = p + 1;
        open_page(pg, p + 1);
      }
    } else if (r == screen::MENU_LEFT) {
      if (p > 0) {
        pg.page = p - 1;
        break;
      }
    } else if (r >= 0) {
      pg.highlight[p] = r;
      // r counts within the page, so first is added to get the list position. When the port menu
      // is left without a choice, the list stays open.
      if (port_menu(first + r, pg.choice, pg.month, pg.day) != 0) pg.done = pg.chosen = true;
    }
  }
  screen::menu_close(m);
}

}  // namespace

bool output_port_valid(std::string_view port) {
  if (port.size() == 4 && port.substr(0, 3) == "LPT") return port[3] >= '1' && port[3] <= '3';
  if (port.size() == 4 && port.substr(0, 3) == "COM") return port[3] >= '1' && port[3] <= '4';
  // The length test must come first, because substr(5) throws on a text shorter than five
  // characters.
  if (port.size() != 9 || port[0] != 'F' || port.substr(5) != ".DAT") return false;
  for (int i = 1; i < 5; ++i)
    if (port[i] < '0' || port[i] > '9') return false;
  const int month = (port[1] - '0') * 10 + (port[2] - '0');
  const int day = (port[3] - '0') * 10 + (port[4] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool printer_menu(selection::PrinterChoice& choice, int month, int day) {
  Paging pg{choice, month, day};
  open_page(pg, 0);
  return pg.chosen;
}

int port_menu(int printer, selection::PrinterChoice& choice, int month, int day) {
  char name[32];
  // month counts from 0, so month 0 and day 5 give "F0105.DAT".
  std::snprintf(name, sizeof name, "F%02d%02d.DAT", month + 1, day);
  port_names[FILE_PORT] = name;
  int m = screen::menu_open(4, 23, "\264Connect to\303", std::span<const std::string>(port_names), 1);
  if (m < 0) return 0;
  screen::window_caption(screen::menu_get(m)->window, "\264ESC Aborts\303", 0);
  int c = screen::menu_select(m, 0);
  if (c >= 0) {
    choice.printer = printer;
    choice.port = port_names[c];
  }
  screen::menu_close(m);
  // Adding 1 keeps the first port (index 0) apart from the 0 that means nothing was chosen.
  return c >= 0 ? c + 1 : 0;
}

const char* printer_status_text(int status) {
  // The mask also removes the 256 that printer_port_status adds, so both raw and adjusted values
  // work here.
  const int s = status & 0xF9;  // busy-timeout bits 1 and 2 mean nothing
  if (s == 0x90) return nullptr;
  // The tests run in order: 0x08 passes this one and is off line, 0x28 is out of paper, and 0x48
  // falls through to the I/O error.
  if (!(s & 0x09) || (s & 0x80)) return MSG_OFF;
  if (!(s & 0x60)) return MSG_OFF_LINE;
  if (s & 0x20) return MSG_PAPER;
  return MSG_IO;
}

const char* printer_status_message(std::string_view port) {
  if (port.size() != 4 || !port.starts_with("LPT")) return nullptr;
  const int n = port[3] - '1';
  if (n < 0 || n > 2) return nullptr;
  const char* text = printer_status_text(printer_port_status(n));
  if (!text) return nullptr;
  std::snprintf(status_message, sizeof status_message, "%s", text);
  return status_message;
}

int print_chart_screen(const selection::PrinterChoice& choice, const PixelSource& picture,
                       int bios_mode) {
  // The position indexes printer_descriptions below, so it is checked before use.
  if (choice.printer < 0 || choice.printer >= PRINTER_COUNT) {
    raster_error = RASTER_NO_DESCRIPTION;
    return 0;
  }
  raster_set_pixel_source(picture);
  // Selecting the printer sets raster_error itself on failure, so nothing is added here.
  if (!raster_select_printer(printer_descriptions[choice.printer].id, choice.port)) return 0;
  if (!raster_set_video_mode(bios_mode)) {
    raster_error = RASTER_UNSUPPORTED_MODE;
    return 0;
  }
  // One-ink printers print the bright colours. In the two-colour modes every
  // drawn pixel reads as colour 1, which must print too, or the page would
  // come out blank.
  std::array<std::uint8_t, 16> inks{};
  for (int c = 8; c < 16; ++c) inks[c] = 1;
  if (bios_mode == 6 || bios_mode == 17) inks[1] = 1;
  raster_set_ink_map(inks);
  // A height of 0 is worked out from the picture's shape: a full 640 by 480 screen at width 800
  // comes to 600, or 6 inches.
  return raster_print_rect(0, 0, picture.width - 1, picture.height - 1, 800, 0, 100, 100);
}

PixelSource framebuffer_picture() {
  const platform::GraphicsScreen& g = platform::graphics();
  // The picture points at the framebuffer's own pixels, so these must stay in place until printing
  // has ended.
  return PixelSource{g.width, g.height, g.pixels.data()};
}

int framebuffer_mode() { return platform::graphics().bios_mode; }

}  // namespace print
