// The main menu, the program's hub: eight lettered entries, each calling one
// subsystem and coming back; the information window; the way back from the
// chart.
#pragma once

#include <array>
#include <string_view>

#include "chart/chart_request.h"
#include "shell/user_choices.h"

namespace shell {

constexpr int MAIN_MENU_ITEMS = 8;
extern const std::array<std::string_view, MAIN_MENU_ITEMS> main_menu_items;

// The entry highlighted when the menu next waits, after the choice prev
// (-1 or the quit entry give the display entry).
int main_menu_start_entry(int prev);

// Creates the main menu (it stays on the screen until main_menu_close).
void main_menu_open();
void main_menu_close();
// Runs the menu until the user quits (entry 7, Esc or the right button).
void main_menu_loop(UserChoices& choices);

// Runs the action of one menu choice; false when the choice quits.
bool main_menu_dispatch(int choice, UserChoices& choices);

// "Read information about this program".
void info_screen();

// The chart's request for the current selection.
chart::ChartRequest chart_request_of_selection(const UserChoices& choices);

// The chart entry: the text screen saved, the chart, the pause and the text
// screen back, also when the chart is broken off.
void chart_entry(const UserChoices& choices);

}  // namespace shell
