// The program in a window, under SDL's offscreen video driver: keys pushed
// as SDL events, the rendered frame read back and compared pixel for pixel
// with the text screen drawn from video memory and the 8x16 font, and with
// the graphics screen mapped through the window's scaling; closing the
// window writes the profile.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/palette.h"
#include "platform/pc.h"
#include "platform/text_font.h"
#include "platform/window/window_front_end.h"
#include "shell/program.h"

namespace {

namespace fs = std::filesystem;
using platform::window::WindowFrontEnd;

std::uint32_t argb(int colour) {
  const platform::Rgb& c = platform::PC_PALETTE[static_cast<std::size_t>(colour & 15)];
  return 0xFF000000u | static_cast<std::uint32_t>(c[0]) << 16 | static_cast<std::uint32_t>(c[1]) << 8 | c[2];
}

struct Picture {
  int x, y, w, h;
};

// Where the window shows a picture source_width wide: the largest 4:3
// rectangle, a whole multiple of the source width where it fits, centred.
Picture picture_in(int window_w, int window_h, int source_width) {
  int w = std::min(window_w, window_h * 4 / 3);
  if (w >= source_width) w -= w % source_width;
  const int h = w * 3 / 4;
  return {(window_w - w) / 2, (window_h - h) / 2, w, h};
}

// The frame a window of this size shows, from a function giving the
// colour of each pixel of a source width x height.
std::vector<std::uint32_t> expected_frame(int window_w, int window_h, int width, int height,
                                          const std::function<int(int, int)>& colour_at) {
  const Picture p = picture_in(window_w, window_h, width);
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(window_w) * window_h, 0xFF000000u);
  for (int y = p.y; y < p.y + p.h; ++y)
    for (int x = p.x; x < p.x + p.w; ++x)
      frame[static_cast<std::size_t>(y) * window_w + x] =
          argb(colour_at((x - p.x) * width / p.w, (y - p.y) * height / p.h));
  return frame;
}

// A VGA's text screen: 9x16 cells, the ninth column blank but for the
// line-drawing characters, blinking cells showing their background in the
// off phase, the cursor (its CGA scan lines doubled) in the cell's colour.
int text_pixel(int x, int y, bool blink_on, bool cursor_on) {
  const int row = y / 16, col = x / 9, line = y % 16, dot = x % 9;
  const std::uint8_t ch = platform::video_memory()[row * 160 + col * 2];
  const std::uint8_t attr = platform::video_memory()[row * 160 + col * 2 + 1];
  int cursor_row = 0, cursor_col = 0, start = 0, end = 0;
  platform::bios_get_cursor(cursor_row, cursor_col);
  platform::bios_get_cursor_shape(start, end);
  if (end < 8) start = start * 2 + 1, end = end * 2;
  if (cursor_on && platform::cursor_visible() && row == cursor_row && col == cursor_col && line >= start &&
      line <= end)
    return attr & 15;
  const int bg = attr >> 4 & 7;
  const int fg = (attr & 0x80) && !blink_on ? bg : attr & 15;
  const std::uint8_t bits = platform::FONT_8X16[ch][static_cast<std::size_t>(line)];
  const bool ink = dot < 8 ? bits & (0x80 >> dot) : ch >= 0xC0 && ch <= 0xDF && (bits & 1);
  return ink ? fg : bg;
}

void push_key(SDL_Keycode sym, const char* text = nullptr) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = KMOD_NONE;
  SDL_PushEvent(&e);
  if (text) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::snprintf(t.text.text, sizeof t.text.text, "%s", text);
    SDL_PushEvent(&t);
  }
}

void push_mouse_motion(int xrel, int yrel) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = xrel;
  e.motion.yrel = yrel;
  SDL_PushEvent(&e);
}

void push_click(Uint8 button) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
}

class WindowProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quillfin-window-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    options_.profile_path = (dir_ / "userpro.fil").string();
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The offscreen driver's OpenGL surface keeps its first size; its
    // software frame buffer follows the window's.
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    platform::reset_machine();
    std::string error;
    ASSERT_TRUE(window_.open(error)) << error;
    platform::set_front_end(&window_);
  }
  void TearDown() override {
    window_.close();
    fs::remove_all(dir_);
  }

  // The frame as shown now, and whether it is the text screen in any phase
  // of its blinking and of its cursor.
  void expect_text_screen(const char* what) {
    std::vector<std::uint32_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(window_.read_frame(frame, w, h)) << what;
    for (bool blink : {true, false})
      for (bool cursor : {true, false})
        if (frame == expected_frame(w, h, 720, 400, [&](int x, int y) { return text_pixel(x, y, blink, cursor); }))
          return;
    ADD_FAILURE() << what << ": the " << w << "x" << h << " frame is not the text screen";
  }

  void expect_graphics_screen(const char* what) {
    std::vector<std::uint32_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(window_.read_frame(frame, w, h)) << what;
    const platform::GraphicsScreen& g = platform::graphics();
    ASSERT_TRUE(g.active) << what;
    const bool cga = g.bios_mode == 6;
    const auto expected = expected_frame(w, h, g.width, g.height, [&](int x, int y) {
      const std::uint8_t p = g.pixels[static_cast<std::size_t>(y) * g.width + x];
      return cga ? (p ? 15 : 0) : p;
    });
    int wrong = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) wrong += frame[i] != expected[i];
    const platform::window::Rect p = window_.picture();
    EXPECT_EQ(wrong, 0) << what << ": pixels of the " << w << "x" << h
                        << " frame differ from the framebuffer; the picture stands at " << p.x << "," << p.y
                        << " " << p.w << "x" << p.h;
  }

  // The first step of a run that starts on the main menu: the menu is the
  // text screen, and the highlight goes one line down.
  std::function<void()> main_menu_then_down() {
    return [this] {
      expect_text_screen("the main menu");
      push_key(SDLK_DOWN);
    };
  }

  // Runs the program, calling the steps one by one each time it waits.
  void run(const std::vector<std::function<void()>>& steps) {
    std::size_t at = 0;
    window_.on_idle = [&] {
      if (at == steps.size()) throw std::runtime_error("the program waits after the last step");
      steps[at++]();
    };
    shell::program_run(options_);
    EXPECT_EQ(at, steps.size()) << "the program ended before the last step";
  }

  fs::path dir_;
  shell::ProgramOptions options_;
  WindowFrontEnd window_;
};

TEST_F(WindowProgram, MainMenuAndADialogAreTheTextScreenInTheVgaFont) {
  run({
      main_menu_then_down(),
      [&] {
        expect_text_screen("the main menu after a move");
        push_key(SDLK_RETURN);
      },
      [&] {
        // The name search asks for a name: a dialog with the cursor on.
        ASSERT_TRUE(platform::cursor_visible());
        expect_text_screen("the name search dialog");
        push_key(SDLK_ESCAPE);
      },
      [&] { push_key(SDLK_ESCAPE); },  // the main menu's Esc quits
  });
}

TEST_F(WindowProgram, TheChartIsTheFramebufferInRealPixelsAtEveryWindowSize) {
  run({
      [&] { push_key(SDLK_c, "c"); },
      [&] {
        expect_graphics_screen("the chart");
        push_key(SDLK_RIGHT);
      },
      [&] {
        expect_graphics_screen("the chart after a cursor step");
        // Twice the size: every pixel shown as 2x2.
        SDL_SetWindowSize(window_.sdl_window(), 1280, 960);
      },
      [&] {
        expect_graphics_screen("the chart in a window of 1280x960");
        // A window of another shape: the picture keeps 4:3, centred on black.
        SDL_SetWindowSize(window_.sdl_window(), 1000, 600);
      },
      [&] {
        expect_graphics_screen("the chart in a window of 1000x600");
        push_key(SDLK_ESCAPE);
      },
      [&] {
        expect_text_screen("the main menu after the chart, in a window of 1000x600");
        push_key(SDLK_ESCAPE);
      },
  });
}

// A window made smaller than the text screen at its own size (720 pixels
// wide in the 4:3 shape) keeps that size: below it the scaling would drop
// pixel columns of the letters. The chart is then at its own pixels.
TEST_F(WindowProgram, TheWindowKeepsTheTextScreensOwnSize) {
  run({
      [&] {
        SDL_SetWindowSize(window_.sdl_window(), 600, 450);
        int w = 0, h = 0;
        SDL_GetWindowSize(window_.sdl_window(), &w, &h);
        EXPECT_GE(w, 720);
        EXPECT_GE(h, 540);
      },
      [&] {
        expect_text_screen("the main menu in the smallest window");
        push_key(SDLK_c, "c");
      },
      [&] {
        expect_graphics_screen("the chart in the smallest window");
        EXPECT_EQ(window_.picture().w, 640);
        EXPECT_EQ(window_.picture().h, 480);
        push_key(SDLK_ESCAPE);
      },
      [&] { push_key(SDLK_ESCAPE); },
  });
}

// EGA's 640x350 and CGA's 640x200 stretched to 4:3 (rows shown once or
// more as the scaling falls), CGA's foreground white.
TEST_F(WindowProgram, TheEgaAndCgaChartsKeepTheMonitorsShape) {
  for (platform::Adapter adapter : {platform::Adapter::Ega, platform::Adapter::Cga}) {
    platform::set_adapter(adapter);
    run({
        [&] { push_key(SDLK_c, "c"); },
        [&] {
          EXPECT_EQ(platform::graphics().height, adapter == platform::Adapter::Ega ? 350 : 200);
          expect_graphics_screen("the chart");
          push_key(SDLK_ESCAPE);
        },
        [&] { push_key(SDLK_ESCAPE); },
    });
  }
}

TEST_F(WindowProgram, TheMouseMovesAsArrowsAndItsButtonsAreEnterAndEsc) {
  run({
      // A tenth of the 540-pixel window down: 20 of the driver's 200 text
      // pixels, 120 mickeys at the program's ratio, past its 30 for a Down.
      [&] { push_mouse_motion(0, 54); },
      // The highlight on D: the left button chooses the name search.
      [&] { push_click(SDL_BUTTON_LEFT); },
      [&] {
        EXPECT_TRUE(platform::cursor_visible()) << "the name search asks for a name";
        push_click(SDL_BUTTON_RIGHT);
      },
      [&] {
        EXPECT_FALSE(platform::cursor_visible()) << "the right button left the name search";
        push_click(SDL_BUTTON_RIGHT);  // and the main menu: the program quits
      },
  });
}

// What a present sends to the display: after a move of the menu's
// highlight or a step of the chart's cursor, the rectangles around what
// changed; after a new size or an expose, the whole window once, and then
// only changes again.
TEST_F(WindowProgram, APresentSendsWhatChangedAndAfterANewSizeOrAnExposeTheWholeWindow) {
  ASSERT_EQ(window_.presenter(), platform::window::Presenter::WindowSurface);
  const auto sent_area = [&] {
    long long area = 0;
    for (const platform::window::Rect& r : window_.sent()) area += static_cast<long long>(r.w) * r.h;
    return area;
  };
  const auto window_area = [&] {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.sdl_window(), &w, &h);
    return static_cast<long long>(w) * h;
  };
  const auto expect_small = [&](const char* what) {
    EXPECT_GT(sent_area(), 0) << what;
    EXPECT_LT(sent_area(), window_area() / 20) << what;
  };
  const auto expect_whole = [&](const char* what) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.sdl_window(), &w, &h);
    ASSERT_EQ(window_.sent().size(), 1u) << what;
    const platform::window::Rect r = window_.sent().front();
    EXPECT_TRUE(r.x == 0 && r.y == 0 && r.w == w && r.h == h) << what << ": " << r.w << "x" << r.h;
  };
  run({
      [&] { push_key(SDLK_DOWN); },
      [&] {
        expect_small("the menu's highlight moved");
        expect_text_screen("the main menu after a move");
        push_key(SDLK_c, "c");
      },
      [&] { push_key(SDLK_LEFT); },
      [&] {
        expect_small("a step of the chart's cursor");
        expect_graphics_screen("the chart after a step");
        SDL_SetWindowSize(window_.sdl_window(), 1000, 800);
      },
      [&] {
        expect_whole("a new size");
        expect_graphics_screen("the chart in a window of 1000x800");
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_EXPOSED;
        e.window.windowID = SDL_GetWindowID(window_.sdl_window());
        SDL_PushEvent(&e);
      },
      [&] {
        expect_whole("an expose");
        expect_graphics_screen("the chart after an expose");
        push_key(SDLK_LEFT);
      },
      [&] {
        expect_small("a step after the expose");
        expect_graphics_screen("the chart after one more step");
        push_key(SDLK_ESCAPE);
      },
      [&] { push_key(SDLK_ESCAPE); },
  });
}

// Where the display gives a window no surface of its own (Wayland), a
// renderer draws the picture: the same frames.
TEST_F(WindowProgram, ARendererShowsTheSameFrames) {
  window_.close();
  std::string error;
  ASSERT_TRUE(window_.open(error, platform::window::Presenter::Renderer)) << error;
  platform::set_front_end(&window_);
  ASSERT_EQ(window_.presenter(), platform::window::Presenter::Renderer);
  run({
      main_menu_then_down(),
      [&] {
        expect_text_screen("the main menu after a move");
        push_key(SDLK_c, "c");
      },
      [&] { push_key(SDLK_RIGHT); },
      [&] {
        expect_graphics_screen("the chart after a cursor step");
        SDL_SetWindowSize(window_.sdl_window(), 1280, 960);
      },
      [&] {
        expect_graphics_screen("the chart in a window of 1280x960");
        push_key(SDLK_LEFT);
      },
      [&] {
        expect_graphics_screen("the chart in a window of 1280x960 after a step");
        push_key(SDLK_ESCAPE);
      },
      [&] {
        expect_text_screen("the main menu after the chart");
        push_key(SDLK_ESCAPE);
      },
  });
}

struct WindowClosed {};

TEST_F(WindowProgram, ClosingTheWindowWritesTheProfile) {
  window_.on_close = [] { throw WindowClosed{}; };
  window_.on_idle = [&] {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(window_.sdl_window());
    SDL_PushEvent(&e);
  };
  EXPECT_THROW(shell::program_run(options_), WindowClosed);
  std::ifstream in(dir_ / "userpro.fil");
  std::string settings, header;
  std::getline(in, settings);
  std::getline(in, header);
  EXPECT_FALSE(settings.empty()) << "the profile's settings line";
  EXPECT_NE(header.find("NAME"), std::string::npos) << "the profile's header line";
}

// The program itself, started with --window.
struct Finished {
  int status = -1;
  std::string err;
};

Finished run_quillfin(const std::vector<std::string>& env_changes, const fs::path& dir,
                      const std::function<void(pid_t)>& meanwhile = nullptr, const char* option = "--window",
                      const fs::path& program = QUILLFIN_BINARY) {
  const fs::path err_path = dir / "stderr.txt";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();  // no controlling terminal
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    for (const std::string& change : env_changes) {
      const auto eq = change.find('=');
      if (eq == std::string::npos)
        ::unsetenv(change.c_str());
      else
        ::setenv(change.substr(0, eq).c_str(), change.substr(eq + 1).c_str(), 1);
    }
#ifdef KEEP_LIBRARIES_LOADED
    // The sanitizer build: the program keeps the libraries SDL loads to its
    // end, as this test does (keep_libraries_loaded.cpp); preloaded ahead
    // of the sanitizer's runtime, which is told that this is meant.
    ::setenv("LD_PRELOAD", KEEP_LIBRARIES_LOADED, 1);
    const char* asan_options = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(asan_options ? asan_options : "") + ":verify_asan_link_order=0").c_str(),
             1);
#endif
    std::freopen(err_path.c_str(), "w", stderr);
    std::freopen("/dev/null", "r", stdin);
    std::freopen("/dev/null", "w", stdout);
    ::execl(program.c_str(), "quillfin", option, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (meanwhile) meanwhile(pid);
  Finished r;
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  std::ifstream in(err_path);
  std::stringstream s;
  s << in.rdbuf();
  r.err = s.str();
  return r;
}

class WindowBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quillfin-window-bin-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(WindowBinary, WithoutADisplayOneLineAndStatus2) {
  for (const auto& env : std::vector<std::vector<std::string>>{
           {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
           // A display named but not there: SDL cannot open it.
           {"DISPLAY=:12345", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}}) {
    const Finished r = run_quillfin(env, dir_);
    EXPECT_EQ(r.status, 2) << env[0];
    EXPECT_EQ(r.err.rfind("quillfin: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "userpro.fil")) << "nothing was started";
  }
}

// The window's library is loaded from the folder fixed beside the program's
// own file: a copy of the program with none there, or with a file there
// that is no library, says why in one line and exits 2, starting nothing.
TEST_F(WindowBinary, WithoutItsWindowLibraryOneLineAndStatus2) {
  const fs::path program = dir_ / "bin/quillfin", library = dir_ / "lib/quillfin/quillfin-window.so";
  fs::create_directories(program.parent_path());
  fs::copy_file(QUILLFIN_BINARY, program);
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present ? "not a library" : "no library");
    if (present) {
      fs::create_directories(library.parent_path());
      std::ofstream(library) << "not a library\n";
    }
    const Finished r = run_quillfin(
        {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
         "SDL_RENDER_DRIVER=software"},
        dir_,
        [&](pid_t pid) {
          // A window that opened anyway is closed after a while.
          const auto ended = [pid] {
            siginfo_t info{};
            return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
                   info.si_pid != 0;
          };
          for (int i = 0; i < 250 && !ended(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
          ::kill(pid, SIGTERM);
        },
        "--window", program);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("quillfin: cannot open a window: " + library.string() + ": ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "userpro.fil")) << "nothing was started";
  }
}

// Started with --window, or with neither --window nor a terminal (as from
// a desktop menu): the window opens, and the program ended from outside
// (by any signal that would end it, the hang-up of the terminal it was
// started from among them) writes its profile and exits.
TEST_F(WindowBinary, WithoutATerminalOrWithWindowItRunsInAWindowAndKeepsTheProfile) {
  for (const auto& [option, signal] : std::vector<std::pair<const char*, int>>{
           {"--window", SIGTERM}, {"--window", SIGHUP}, {"--window", SIGUSR1}, {"--window", SIGQUIT},
           {"--window", SIGALRM}, {"--window", SIGPIPE}, {"--profile=userpro.fil", SIGTERM}}) {
    SCOPED_TRACE(std::string(option) + " " + std::to_string(signal));
    fs::remove(dir_ / "userpro.fil");
    const Finished r = run_quillfin(
        {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
         "SDL_RENDER_DRIVER=software"},
        dir_,
        [&](pid_t pid) {
          // The profile file is created once the window is open and the
          // program started; then a SIGTERM reaches it as SDL's quit, as a
          // close does.
          for (int i = 0; i < 500 && !fs::exists(dir_ / "userpro.fil"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          ::kill(pid, signal);
        },
        option);
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream in(dir_ / "userpro.fil");
    std::string settings;
    std::getline(in, settings);
    EXPECT_FALSE(settings.empty()) << "the profile was written";
  }
}

// Started from the desktop entry (--desktop), whatever directory the
// launcher starts it in, the program keeps its profile in the user's
// configuration directory, made for the user alone where it is missing.
TEST_F(WindowBinary, FromTheDesktopEntryTheProfileIsInTheConfigurationDirectory) {
  const fs::path home = dir_ / "home";
  struct Case {
    std::string config_home;  // the change to the environment
    fs::path profile;
  };
  const Case cases[] = {
      {"XDG_CONFIG_HOME", home / ".config/quillfin/userpro.fil"},
      {"XDG_CONFIG_HOME=" + (dir_ / "config").string(), dir_ / "config/quillfin/userpro.fil"},
      // Not an absolute path: ignored, as the desktop's rules say.
      {"XDG_CONFIG_HOME=relative", home / ".config/quillfin/userpro.fil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config_home);
    fs::remove_all(home);
    fs::remove_all(dir_ / "config");
    fs::create_directories(home);
    const Finished r = run_quillfin(
        {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
         "SDL_RENDER_DRIVER=software", "HOME=" + home.string(), c.config_home},
        dir_,
        [&](pid_t pid) {
          for (int i = 0; i < 500 && !fs::exists(c.profile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          ::kill(pid, SIGTERM);
        },
        "--desktop");
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream in(c.profile);
    std::string settings;
    std::getline(in, settings);
    EXPECT_FALSE(settings.empty()) << "the profile was written";
    EXPECT_EQ(fs::status(c.profile.parent_path()).permissions(), fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(dir_ / "userpro.fil")) << "none in the current directory";
    EXPECT_FALSE(fs::exists(dir_ / "relative"));
  }
}

TEST_F(WindowBinary, AConfigurationDirectoryThatCannotBeMadeIsTold) {
  std::ofstream(dir_ / "not-a-directory") << "x";
  const Finished r =
      run_quillfin({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                    "LC_ALL=C.UTF-8", "XDG_CONFIG_HOME=" + (dir_ / "not-a-directory").string()},
                   dir_, nullptr, "--desktop");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "quillfin: cannot make the directory \"" + (dir_ / "not-a-directory/quillfin").string() +
                       "\" for the profile (Not a directory)\n");
  EXPECT_FALSE(fs::exists(dir_ / "userpro.fil"));
}

}  // namespace
