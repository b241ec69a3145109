/*
 * Runs the two menus that set a printer choice: a list of models spread over overlapping pages,
 * and the port menu opened from it. Each step to the right calls open_page again and leaves the
 * page before it open underneath; a step to the left closes the page and returns to the caller's
 * loop. One Paging object is shared by all these calls, so setting done in the innermost one ends
 * the loops of the outer ones, and the pages close in reverse order. The choice itself is written
 * in port_menu alone.
 */
#include "print/printer_menus/printer_menus.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "print/printer_description.h"
#include "screen/menu.h"
#include "screen/windows.h"

namespace print {

namespace {

constexpr int PORT_COUNT = 10;
constexpr int FILE_PORT = 9;
// The tenth entry is the print file, named for the date when the menu opens.
constexpr std::array<std::string_view, PORT_COUNT> PORT_NAMES = {
    "LPT1", "LPT2", "LPT3", "-", "COM1", "COM2", "COM3", "COM4", "-", "DUMMY_OUT"};

// While the printer list is open.
struct Paging {
  selection::PrinterChoice& choice;
  int month, day;  // of the print file's name
  int page = 0;
  bool done = false;
  bool chosen = false;
  // The last highlighted item of each page, kept here so that a page left and opened again starts
  // where it was.
  std::array<int, PRINTER_PAGES> highlight{};
};

void open_page(Paging& pg, int p) {
  const int first = PRINTER_PAGE_SIZE * p;
  // The last page may hold fewer models than a full one; without the limit the loop would read
  // past printer_names.
  const int count = std::min(PRINTER_PAGE_SIZE, PRINTER_COUNT - first);
  std::array<std::string_view, PRINTER_PAGE_SIZE> items;
  for (int i = 0; i < count; ++i) items[i] = printer_names[first + i];
  const std::span<const std::string_view> page_items(items.data(), count);
  const int left = 9 * p;
  int m = screen::menu_open(0, left, "\264 'Enter' Keeps 'ESC' Exits \303", page_items, 1);
  if (m < 0) {
    pg.done = true;
    return;
  }
  screen::menu_more_arrows(m, left + 11, p > 0, p < PRINTER_PAGES - 1);
  while (!pg.done) {
    screen::menu_mouse_area(0, left, page_items);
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
      // After Esc in the port menu the result is 0 and the model list stays open for another pick.
      if (port_menu(first + r, pg.choice, pg.month, pg.day) != 0) pg.done = pg.chosen = true;
    }
  }
  screen::menu_close(m);
}

}  // namespace

bool printer_menu(selection::PrinterChoice& choice, int month, int day) {
  Paging pg{choice, month, day};
  open_page(pg, 0);
  return pg.chosen;
}

int port_menu(int printer, selection::PrinterChoice& choice, int month, int day) {
  std::array<std::string, PORT_COUNT> port_names;
  for (int i = 0; i < PORT_COUNT; ++i) port_names[i] = PORT_NAMES[i];
  char name[32];
  // month counts from 0, so month 0 and day 5 give F0105.DAT.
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
  return c >= 0 ? c + 1 : 0;
}

}  // namespace print
