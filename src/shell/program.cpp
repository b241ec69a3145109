#include "shell/program.h"

#include <array>
#include <cstdint>
#include <utility>

#include "shell/profile.h"
#include "platform/pc.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "screen/screen_colours.h"
#include "shell/calendar_window.h"
#include "shell/main_menu.h"
#include "shell/user_choices.h"
#include "shell/status_lines.h"

namespace shell {

namespace {

constexpr std::uint16_t MOUSE_EVENTS = 0x55;  // moved, left, right and middle released

// The screen as it was before the program started, and its cursor.
std::array<std::uint8_t, platform::VIDEO_BYTES> startup_screen;
int startup_cursor = 0;

// Start-up; false when the profile file cannot be written (the main menu
// loop is then skipped), with the reason in why.
bool program_start(const ProgramOptions& options, UserChoices& choices, std::string& why) {
  startup_cursor = screen::cursor_save();
  screen::cursor_hide();
  screen::rect_save(0, 0, 24, 79, startup_screen);
  screen::mouse_setup(MOUSE_EVENTS);
  screen::text_attr(screen::SCREEN_ATTR);
  screen::screen_clear(screen::SCREEN_ATTR);
  screen::box_draw(0, 0, 24, 79, 3);
  choices.selection.year = options.year;
  // A profile that is there but cannot be read is not written over with
  // the defaults: the program ends at once, saying so.
  const bool read = profile_read(options.profile_path.c_str(), choices, &why);
  printer_line_draw(choices.printer_choice);
  main_menu_open();
  const bool writable = read && profile_open_for_write(options.profile_path.c_str(), choices, &why);
  date_from_clock(choices.selection);
  status_lines_draw(choices.selection);
  return writable;
}

ProgramEnd program_quit(const ProgramOptions& options, UserChoices& choices, bool writable,
                        const std::string& why) {
  screen::mouse_setup(0);
  screen::mouse_ratio(8, 16);
  main_menu_close();
  screen::rect_restore(0, 0, 24, 79, startup_screen);
  screen::cursor_restore(startup_cursor);
  screen::cursor_normal();
  if (!writable) {
    // The program's own name for its own file; any other is named as given.
    const std::string shown =
        options.profile_path == PROFILE_FILE_NAME ? "USERPRO.FIL" : options.profile_path;
    return {1, "Sorry, couldn't create a file named \"" + shown + "\"!\n" + why + "\n"};
  }
  platform::ShutdownReport written = profile_quit(options.profile_path.c_str(), choices);
  return {written.status, std::move(written.message)};
}

}  // namespace

ProgramEnd program_run(const ProgramOptions& options) {
  // What the user chooses in this run, from the profile to the quit.
  UserChoices choices;
  std::string why;
  const bool writable = program_start(options, choices, why);
  if (writable) main_menu_loop(choices);
  return program_quit(options, choices, writable, why);
}

}  // namespace shell
