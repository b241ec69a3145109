#include "platform/window/window_front_end.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/cp437.h"
#include "platform/shutdown_signals.h"
#include "platform/window/key_map.h"

namespace platform::window {
namespace {

// A computation that polls without waiting still gets its screen shown this often.
constexpr int PROGRESS_PRESENT_MS = 100;
// The mouse driver's virtual screen of the text mode: 8 pixels a cell.
constexpr int VIRTUAL_WIDTH = TEXT_COLS * 8, VIRTUAL_TEXT_HEIGHT = TEXT_ROWS * 8;

std::string env_or_empty(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

long long now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The mouse driver's buttons: its state bit, and the conditions of a press
// and of a release.
struct Button {
  std::uint16_t bit, down, up;
};
bool button_of(Uint8 sdl_button, Button& b) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: b = {1, 2, 4}; return true;
    case SDL_BUTTON_RIGHT: b = {2, 8, 16}; return true;
    case SDL_BUTTON_MIDDLE: b = {4, 32, 64}; return true;
    default: return false;
  }
}

// The characters of a UTF-8 text typed at once, in code page 437.
void push_text(const char* utf8) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s) {
    char32_t u = *s;
    int extra = u < 0x80 ? 0 : u < 0xE0 ? 1 : u < 0xF0 ? 2 : 3;
    u &= extra == 0 ? 0x7F : extra == 1 ? 0x1F : extra == 2 ? 0x0F : 0x07;
    ++s;
    for (; extra > 0 && (*s & 0xC0) == 0x80; --extra, ++s) u = u << 6 | (*s & 0x3F);
    const int code = unicode_to_cp437(u);
    if (code > 0) push_key(static_cast<std::uint8_t>(code));
  }
}

// The window's first size: the text screen at the largest whole factor the
// desktop has room for.
void first_size(int& w, int& h) {
  int factor = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    factor = std::max(1, std::min(usable.w / TEXT_WIDTH, usable.h * 4 / 3 / TEXT_WIDTH));
  w = TEXT_WIDTH * factor;
  h = w * 3 / 4;
}

}  // namespace

bool display_available(std::string& error) {
  if (!env_or_empty("DISPLAY").empty() || !env_or_empty("WAYLAND_DISPLAY").empty() ||
      !env_or_empty("SDL_VIDEODRIVER").empty())
    return true;
  error = "there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  return false;
}

WindowFrontEnd::WindowFrontEnd() = default;

WindowFrontEnd::~WindowFrontEnd() { close(); }

bool WindowFrontEnd::open(std::string& error) {
  if (window_) return true;
  // The picture is scaled here, row by row, and copied to the window 1:1.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Only the display the environment names is tried: SDL would go on to the
  // others (whose libraries complain on standard error) and at last to a
  // window nobody sees. A video driver asked for by name is SDL's to choose
  // (the tests ask for the offscreen one).
  const std::string x11 = env_or_empty("DISPLAY"), wayland = env_or_empty("WAYLAND_DISPLAY");
  const bool asked = !env_or_empty("SDL_VIDEODRIVER").empty();
  if (!asked && (x11.empty() != wayland.empty())) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11.empty() ? "wayland" : "x11");
  const std::string where = x11.empty() ? wayland : x11;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = "cannot open a window on the display " + where + " (" + SDL_GetError() + ")";
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!asked && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    error = "cannot open a window on the display " + where;
    SDL_Quit();
    return false;
  }
  int w = 0, h = 0;
  first_size(w, h);
  window_ = SDL_CreateWindow("Quillfin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) {
    // Never smaller than the text screen at its own size in the monitor's
    // shape: below it the scaling drops pixel columns of the letters (and
    // of the chart's, which is narrower).
    SDL_SetWindowMinimumSize(window_, TEXT_WIDTH, TEXT_WIDTH * 3 / 4);
    // No vertical sync: a present is to return at once, not at the next frame.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  }
  if (!window_ || !renderer_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    close();
    return false;
  }
  // The program never shows a pointer: the mouse only moves and clicks.
  SDL_ShowCursor(SDL_DISABLE);
  // SDL turns SIGINT and SIGTERM into its quit, which ends the program as
  // closing the window does; every other signal that would end it (a
  // hang-up of the terminal it was started from, SIGUSR1, SIGALRM...) is
  // made one of them, or it would end it with nothing saved.
  struct sigaction to_quit {};
  to_quit.sa_sigaction = [](int sig, siginfo_t* info, void*) {
    if (!raised_by_own_write(sig, info)) ::raise(SIGTERM);
  };
  sigemptyset(&to_quit.sa_mask);
  to_quit.sa_flags = SA_SIGINFO;
  for (int sig : SHUTDOWN_SIGNALS) {
    if (sig != SIGTERM && sig != SIGINT) signals_set_[sig] = ::sigaction(sig, &to_quit, &old_actions_[sig]) == 0;
  }
  SDL_StartTextInput();
  started_ms_ = last_present_ms_ = now_ms();
  full_redraw_ = true;
  return true;
}

void WindowFrontEnd::close() {
  speaker_.close();
  for (int sig = 0; sig < NSIG; ++sig) {
    if (signals_set_[sig]) ::sigaction(sig, &old_actions_[sig], nullptr);
    signals_set_[sig] = false;
  }
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  // SDL was started by open() even where its window then failed.
  const bool was_open = window_ != nullptr || SDL_WasInit(SDL_INIT_VIDEO);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  texture_w_ = texture_h_ = 0;
  if (&front_end() == this) set_front_end(nullptr);
  if (was_open) SDL_Quit();
}

bool WindowFrontEnd::build_source(long long now, int& first, int& last) {
  const bool graphics_now = graphics().active;
  if (graphics_now != showing_graphics_) full_redraw_ = true;
  showing_graphics_ = graphics_now;
  if (graphics_now) {
    blinking_ = cursor_blinking_ = false;
    shown_text_.cells.invalidate();
    render_graphics_screen(graphics(), source_);
    const bool changed = changed_rows(source_, shown_graphics_, first, last);
    if (changed) shown_graphics_ = source_;
    return changed;
  }
  TextScreen text;
  text.video = video_memory();
  text.cursor.visible = cursor_visible();
  bios_get_cursor(text.cursor.row, text.cursor.col);
  bios_get_cursor_shape(text.cursor.start, text.cursor.end);
  int lines_first = 0, lines_last = 0;
  cursor_blinking_ = text.cursor.visible && cursor_lines(text.cursor.start, text.cursor.end, lines_first, lines_last);
  blinking_ = has_blinking_cells(text.video);
  const auto phase = static_cast<long long>(static_cast<double>(now - started_ms_) / CURSOR_HALF_PERIOD_MS);
  text.blink_on = phase / 2 % 2 == 0;
  text.cursor_on = phase % 2 == 0;
  return update_text_screen(text, shown_text_, source_, first, last);
}

int WindowFrontEnd::next_blink_wait(long long now) const {
  if (!blinking_ && !cursor_blinking_) return -1;
  const double period = cursor_blinking_ ? CURSOR_HALF_PERIOD_MS : 2 * CURSOR_HALF_PERIOD_MS;
  const double elapsed = static_cast<double>(now - started_ms_);
  const double next = (std::floor(elapsed / period) + 1) * period;
  return std::max(1, static_cast<int>(std::ceil(next - elapsed)));
}

void WindowFrontEnd::present() {
  if (!window_) return;
  const long long now = now_ms();
  last_present_ms_ = now;
  int first = 0, last = 0;
  const bool source_changed = build_source(now, first, last);
  int dw = 0, dh = 0;
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  const Rect r = picture_rect(dw, dh, source_.width);
  if (r.x != picture_.x || r.y != picture_.y || r.w != picture_.w || r.h != picture_.h) full_redraw_ = true;
  picture_ = r;
  if (!texture_ || texture_w_ != r.w || texture_h_ != r.h) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, r.w, r.h);
    if (!texture_) return;
    texture_w_ = r.w;
    texture_h_ = r.h;
    picture_pixels_.assign(static_cast<std::size_t>(r.w) * r.h, 0xFF000000u);
    full_redraw_ = true;
  }
  if (full_redraw_) {
    first = 0;
    last = source_.height - 1;
  }
  if (full_redraw_ || source_changed) {
    scale_rows(source_, first, last, r.w, r.h, picture_pixels_.data(), r.w);
    // The picture rows that show source rows first..last.
    const auto ceil_div = [](long long a, long long b) { return static_cast<int>((a + b - 1) / b); };
    const int y0 = ceil_div(static_cast<long long>(first) * r.h, source_.height);
    const int y1 = std::min(r.h, ceil_div(static_cast<long long>(last + 1) * r.h, source_.height));
    const SDL_Rect rows{0, y0, r.w, y1 - y0};
    if (rows.h > 0)
      SDL_UpdateTexture(texture_, &rows, &picture_pixels_[static_cast<std::size_t>(y0) * r.w],
                        r.w * static_cast<int>(sizeof(std::uint32_t)));
    full_redraw_ = false;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

bool WindowFrontEnd::read_frame(std::vector<std::uint32_t>& pixels, int& width, int& height) {
  if (!window_ || !texture_) return false;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  pixels.assign(static_cast<std::size_t>(width) * height, 0);
  // Drawn again, since what a renderer holds after presenting is its own.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dst{picture_.x, picture_.y, picture_.w, picture_.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  const bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       width * static_cast<int>(sizeof(std::uint32_t))) == 0;
  SDL_RenderPresent(renderer_);
  return ok;
}

void WindowFrontEnd::toggle_full_screen() {
  if (!window_) return;
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  full_redraw_ = true;
}

void WindowFrontEnd::push_mouse_motion(int xrel, int yrel) {
  if (picture_.w <= 0 || picture_.h <= 0) return;
  // Window points to drawable pixels (HiDPI), then to the driver's virtual
  // pixels of the picture shown.
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  const int virtual_height = graphics().active ? graphics().height : VIRTUAL_TEXT_HEIGHT;
  const double vx = xrel * (static_cast<double>(dw) / std::max(ww, 1)) * VIRTUAL_WIDTH / picture_.w + mouse_rest_x_;
  const double vy =
      yrel * (static_cast<double>(dh) / std::max(wh, 1)) * virtual_height / picture_.h + mouse_rest_y_;
  const int dx = static_cast<int>(std::trunc(vx)), dy = static_cast<int>(std::trunc(vy));
  mouse_rest_x_ = vx - dx;
  mouse_rest_y_ = vy - dy;
  if (dx == 0 && dy == 0) return;
  mouse_x_ += dx;
  mouse_y_ += dy;
  push_mouse(1, buttons_, mouse_x_, mouse_y_);
}

void WindowFrontEnd::window_closed() {
  // As the quit entry ends the program: the profile written, and what the
  // write has to tell said once the window is gone, with its status.
  const ShutdownReport report = run_shutdown_hooks();
  if (on_close) {
    on_close();
    return;
  }
  close();
  std::fflush(stdout);
  if (!report.message.empty()) std::fputs(report.message.c_str(), stderr);
  std::exit(report.status);
}

bool WindowFrontEnd::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      window_closed();
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        window_closed();
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        full_redraw_ = true;
        present();
      }
      return false;
    case SDL_KEYDOWN: {
      const KeyAction a = map_key(e.key.keysym.sym, e.key.keysym.mod);
      // What the table gives, or a key with Ctrl or Alt, is no text as well.
      drop_text_ = a.kind != KeyAction::Kind::None || (e.key.keysym.mod & (KMOD_CTRL | KMOD_LALT));
      switch (a.kind) {
        case KeyAction::Kind::Bytes:
          for (int i = 0; i < a.count; ++i) push_key(a.bytes[i]);
          return true;
        case KeyAction::Kind::Break:
          push_break();
          return true;
        case KeyAction::Kind::ToggleFullScreen:
          toggle_full_screen();
          return false;
        case KeyAction::Kind::None:
          return false;
      }
      return false;
    }
    case SDL_TEXTINPUT:
      if (drop_text_) {
        drop_text_ = false;
        return false;
      }
      push_text(e.text.text);
      return input_queued();
    case SDL_MOUSEMOTION:
      push_mouse_motion(e.motion.xrel, e.motion.yrel);
      return input_queued();
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      Button b;
      if (!button_of(e.button.button, b)) return false;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      buttons_ = static_cast<std::uint16_t>(down ? buttons_ | b.bit : buttons_ & ~b.bit);
      push_mouse(down ? b.down : b.up, buttons_, mouse_x_, mouse_y_);
      return true;
    }
    default:
      return false;
  }
}

bool WindowFrontEnd::pump(int wait_ms) {
  bool got = false;
  SDL_Event e;
  if (wait_ms != 0) {
    const int r = wait_ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, wait_ms);
    if (r) got = handle(e);
  }
  while (SDL_PollEvent(&e)) got = handle(e) || got;
  return got;
}

void WindowFrontEnd::poll(int timeout_ms) {
  if (!window_) return;
  if (timeout_ms == 0) {
    if (now_ms() - last_present_ms_ >= PROGRESS_PRESENT_MS) present();
    pump(0);
    speaker_.ms_left(now_ms());
    return;
  }
  const long long until = now_ms() + timeout_ms;
  for (;;) {
    if (pump(0)) return;
    if (on_idle) {
      // Each call is one step of a test's script; what it did is looked at
      // before the next.
      on_idle();
      if (input_queued()) return;
      continue;
    }
    const long long now = now_ms();
    // Woken for the next blink, and for the end of a tone (to let the audio
    // device go); otherwise asleep until an event comes.
    int wait = next_blink_wait(now);
    const int tone = speaker_.ms_left(now);
    if (tone >= 0 && (wait < 0 || tone < wait)) wait = tone + 1;
    if (timeout_ms > 0) {
      const int left = static_cast<int>(std::max(0LL, until - now));
      if (wait < 0 || wait > left) wait = left;
    }
    if (wait == 0 && timeout_ms > 0) return;
    if (pump(wait)) return;
    if (blinking_ || cursor_blinking_) present();
    if (timeout_ms > 0 && now_ms() >= until) return;
  }
}

void WindowFrontEnd::beep(int frequency, int duration_ms) { speaker_.tone(frequency, duration_ms, now_ms()); }

void WindowFrontEnd::sleep_ms(int ms) {
  if (!window_) return;
  const long long until = now_ms() + ms;
  for (long long left = ms; left > 0; left = until - now_ms()) {
    int wait = static_cast<int>(left);
    const int blink = next_blink_wait(now_ms());
    if (blink >= 0 && blink < wait) wait = blink;
    pump(wait);
    if (blinking_ || cursor_blinking_) present();
  }
  speaker_.ms_left(now_ms());
}

int run_in_window(const std::function<int()>& program) {
  std::string error;
  WindowFrontEnd window;
  if (!display_available(error) || !window.open(error)) {
    std::fprintf(stderr, "quillfin: %s\n", error.c_str());
    return 2;
  }
  set_front_end(&window);
  int status = 0;
  try {
    status = program();
  } catch (const std::exception& e) {
    window.close();
    std::fprintf(stderr, "quillfin: %s\n", e.what());
    return 1;
  }
  window.close();
  return status;
}

}  // namespace platform::window
