// The interactive program: the shell runs from start-up to quit with the
// user's terminal, or a window of its own (--window, or started without a
// terminal on a desktop), as the PC's screen, keyboard and mouse. Its
// messages are printed once the terminal is the user's again or the window
// is closed: a profile that cannot be written on standard error, the
// graphics failure on standard output. The command line is read first:
// --help, --version and a bad option never touch the terminal.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "chart/graphics_mode.h"
#include "desktop_profile.h"
#include "parse_arguments.h"
#include "platform/terminal/terminal_front_end.h"
#include "platform/window/window_module.h"
#include "shell/program.h"
#include "window_loader.h"

namespace {

constexpr const char* KEYS_HELP =
    "Keys: a menu's letter, or the arrows and Enter, choose; Esc goes back one level (from the main menu it "
    "quits); on the chart Left and Right move the time cursor (with Ctrl by ten), P prints, T shows or hides "
    "the species table, any other key returns to the menu. The mouse's left button is Enter, its right one "
    "Esc.";

std::string profile_help() {
  return std::string("Your special places, the last location and the printer are kept in the profile file \"") +
         shell::PROFILE_FILE_NAME +
         "\" in the current directory, read at start and written at quit; --profile FILE keeps them in "
         "another file, so that quillfin started from any directory finds them. Started from the desktop "
         "entry (--desktop), they are kept in ~/.config/quillfin/.";
}

}  // namespace

int main(int argc, char** argv) {
  shell::ProgramOptions options;
  CLI::App command_line{
      "Predicts the hours when fish and game are most active at a place and date, from the sun and the "
      "moon, and draws and prints them as a chart."};
  command_line.name("quillfin");
  command_line.add_option("--profile", options.profile_path, "the profile file to read at start and write at quit")
      ->type_name("FILE")
      ->check(app::takes_not_empty("the profile file's name"));
  command_line
      .add_option("--year", options.year,
                  "the predictions' year, " + std::to_string(selection::FIRST_YEAR) + " to " +
                      std::to_string(selection::LAST_YEAR) + " (default " +
                      std::to_string(selection::PREDICTION_YEAR) + ")")
      ->type_name("YYYY")
      ->check(app::takes_number_in("a year", selection::FIRST_YEAR, selection::LAST_YEAR));
  bool window = false;
  command_line.add_flag("--window", window, "a window of its own instead of the terminal");
  bool desktop = false;
  command_line.add_flag("--desktop", desktop,
                        "as the desktop entry starts it: a window of its own, and the profile in "
                        "~/.config/quillfin/ ($XDG_CONFIG_HOME/quillfin/), made if missing");
  command_line.footer(std::string(KEYS_HELP) + "\n\n" + profile_help());
  app::set_up_help(command_line);
  if (const std::optional<int> status = app::parse_arguments(command_line, argc, argv)) return *status;

  // A launcher starts the program in any directory it likes: the profile is
  // kept in the user's configuration directory, unless --profile names one.
  if (desktop) {
    window = true;
    if (command_line.count("--profile") == 0) {
      const std::string directory =
          app::desktop_profile_directory(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
      std::string error = "there is no home directory to keep the profile in";
      if (directory.empty() || !app::make_profile_directory(directory, error)) {
        app::tell_error("quillfin", error);
        return 1;
      }
      options.profile_path = directory + "/" + shell::PROFILE_FILE_NAME;
    }
  }

  // Started from a desktop menu there is no terminal, but a display.
  std::string no_display;
  if (!window && !platform::terminal::terminal_available() && platform::window::display_available(no_display))
    window = true;

  shell::ProgramEnd end;
  std::string fatal_message;
  const auto run = window ? app::run_in_window : platform::terminal::run_in_terminal;
  const int status = run([&end, &fatal_message, &options] {
    try {
      end = shell::program_run(options);
      return end.status;
    } catch (const chart::GraphicsFatal& fatal) {
      // Graphics could not be had: the one fatal error, told once the
      // terminal is back.
      fatal_message = fatal.message;
      return 1;
    }
  });
  if (!fatal_message.empty()) std::fputs(fatal_message.c_str(), stdout);
  if (!end.message.empty()) std::fputs(end.message.c_str(), stderr);
  return status;
}
