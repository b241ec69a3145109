#include "shell/date_dialog.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "screen/menu.h"
#include "screen/numeric_entry.h"
#include "screen/windows.h"
#include "screen/screen_colours.h"
#include "shell/calendar_window.h"
#include "shell/user_choices.h"

namespace shell {

bool date_dialog(selection::Selection& selection) {
  // Style 4 has double verticals: the title sits between their tees.
  const std::string title = "\xB6 Month ? \xC7";
  std::array<std::string_view, 12> items;
  for (std::size_t i = 0; i < items.size(); ++i) items[i] = selection::month_names[i];
  const int menu = screen::menu_open(5, 8, title, std::span<const std::string_view>(items), 4);

  const int old_month = selection.month, old_day = selection.day;
  bool first_pass = true;
  for (;;) {
    // The first time the current month is taken at once: the user lands in
    // the day field.
    int choice = screen::menu_select(menu, selection.month + (first_pass ? screen::MENU_AUTO : 0));
    if (choice == screen::MENU_ESC) {
      selection.month = old_month;
      selection.day = old_day;
      break;
    }
    selection.month = choice;

    const int calendar = screen::window_open_shadowed(11, 48, 20, 71, 1);
    calendar_draw(selection);
    const int date_window = screen::window_open_shadowed(11, 12, 13, 44, 2);
    screen::window_print_at(date_window, 0, 2, "Enter the beginning day: ");

    const int length = month_length(selection.year, selection.month);
    if (selection.day > length) selection.day = length;
    // The arrows move the day on the calendar, into other months too; the
    // range is that of the month shown when the entry ends.
    const screen::FieldSteps calendar_steps{
        [&](int direction) { calendar_move(selection, date_window, direction); },
        [&] { return selection.day; },
        [&](int day) { return day >= 1 && day <= month_length(selection.year, selection.month); }};
    const screen::NumberField day_field{date_window, DAY_FIELD_ROW, DAY_FIELD_COL, 2,
                                        screen::ENTRY_ATTR, &calendar_steps};
    int r = screen::numeric_prompt(day_field, selection.day, 1, length, selection.day);

    screen::window_close_shadowed(calendar);
    screen::window_close_shadowed(date_window);
    if (r != 0) break;
    first_pass = false;
  }
  first_weekday_compute(selection);
  screen::menu_close(menu);
  return selection.month != old_month || selection.day != old_day;
}

}  // namespace shell
