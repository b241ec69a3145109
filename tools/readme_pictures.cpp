// The README's pictures, made by the program itself: the main menu as the
// interactive program shows it at start (run on the in-memory PC, drawn in
// the VGA's 9x16 font as the window shows it) and the chart as
// quillfin-report chart writes it. Nothing in them comes from the machine
// they are made on: the date is fixed, the profile is a fresh one in a
// directory of their own.
//
//   readme_pictures QUILLFIN_REPORT DIR           writes DIR/main-menu.png and DIR/chart.png
//   readme_pictures --check QUILLFIN_REPORT DIR   tells whether they are current
//
// The check compares the pictures' pixels, not the files' bytes, which
// another version of the PNG library may compress otherwise.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/chart_png.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "platform/window/vga_picture.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "shell/program.h"

namespace fs = std::filesystem;
namespace hl = platform::headless;

namespace {

// The day the pictures show, the chart's date.
constexpr date::CivilDate PICTURE_DAY{1994, 6, 15};
constexpr const char* CHART_DATE = "1994-06-15";
constexpr const char* CHART_PLACE = "Pierre";
// The VGA's 640x480 graphics mode, to write any 16-colour picture with.
constexpr int VGA_GRAPHICS_MODE = 18;

const char* const PICTURES[] = {"main-menu.png", "chart.png"};

// The main menu as the program first shows it, with a fresh profile in dir.
bool write_main_menu(const fs::path& dir, const fs::path& png, std::string& error) {
  hl::reset();
  screen::toolkit_reset();
  platform::set_today(PICTURE_DAY);
  platform::window::IndexImage picture;
  hl::machine().on_wait = [&picture] {
    if (picture.width > 0) return;  // shown once; the program then quits
    platform::window::TextScreen text;
    text.video = platform::video_memory();
    text.cursor.visible = platform::cursor_visible();
    platform::window::ShownText shown;
    std::vector<platform::window::Rect> drawn;
    platform::window::update_text_screen(text, shown, picture, drawn);
    hl::key(27);  // Esc quits from the main menu
  };
  shell::ProgramOptions options;
  options.profile_path = (dir / "userpro.fil").string();
  const shell::ProgramEnd end = shell::program_run(options);
  hl::machine().on_wait = nullptr;
  platform::set_today(std::nullopt);
  if (end.status != 0 || picture.width == 0) {
    error = "the program did not show its main menu: " + end.message;
    return false;
  }
  const chart::ChartPicture screen{picture.width, picture.height, VGA_GRAPHICS_MODE, picture.pixels};
  if (!chart::write_screen_png(png.string(), screen, error)) {
    error = png.string() + " " + error;
    return false;
  }
  return true;
}

// quillfin-report chart, run in dir so that no profile of the caller's
// directory names its place.
bool write_chart(const std::string& report, const fs::path& dir, const fs::path& png, std::string& error) {
  const std::string png_path = fs::absolute(png).string();
  std::vector<std::string> args = {report, "chart", "--place", CHART_PLACE, "--date", CHART_DATE, "--png", png_path};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) == 0) ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "\"" + report + " chart\" failed";
    return false;
  }
  return true;
}

bool write_pictures(const std::string& report, const fs::path& out, std::string& error) {
  char pattern[] = "/tmp/quillfin-pictures-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    error = "cannot make a temporary directory";
    return false;
  }
  const fs::path scratch = pattern;
  const bool ok = write_main_menu(scratch, out / PICTURES[0], error) &&
                  write_chart(fs::absolute(report).string(), scratch, out / PICTURES[1], error);
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  return ok;
}

bool same_pixels(const fs::path& a, const fs::path& b) {
  int aw = 0, ah = 0, bw = 0, bh = 0;
  std::vector<std::uint8_t> ap, bp;
  std::string error;
  return chart::read_screen_png(a.string(), VGA_GRAPHICS_MODE, aw, ah, ap, error) &&
         chart::read_screen_png(b.string(), VGA_GRAPHICS_MODE, bw, bh, bp, error) && aw == bw && ah == bh &&
         ap == bp;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 4 && std::string(argv[1]) == "--check";
  if (argc != 3 && !check) {
    std::fprintf(stderr, "usage: readme_pictures [--check] QUILLFIN_REPORT DIR\n");
    return 2;
  }
  const std::string report = argv[check ? 2 : 1];
  const fs::path dir = argv[check ? 3 : 2];
  std::string error;
  if (!check) {
    if (!write_pictures(report, dir, error)) {
      std::fprintf(stderr, "readme_pictures: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  char pattern[] = "/tmp/quillfin-pictures-check-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  const fs::path made = pattern;
  int status = 0;
  if (!write_pictures(report, made, error)) {
    std::fprintf(stderr, "readme_pictures: %s\n", error.c_str());
    status = 1;
  } else {
    for (const char* name : PICTURES) {
      if (!same_pixels(made / name, dir / name)) {
        std::printf("%s is not what the program shows now: \"make pictures\" makes it again\n",
                    (dir / name).c_str());
        status = 1;
      }
    }
  }
  std::error_code ignored;
  fs::remove_all(made, ignored);
  return status;
}
