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
#include "platform/window/window_module.h"

namespace platform::window {
namespace {

// A computation that polls without waiting still gets its screen shown this often.
constexpr int PROGRESS_PRESENT_MS = 100;
// The mouse driver's virtual screen of the text mode: 8 pixels a cell.
constexpr int VIRTUAL_WIDTH = TEXT_COLS * 8, VIRTUAL_TEXT_HEIGHT = TEXT_ROWS * 8;
// More changed rectangles than this in one present are sent as the one around them.
constexpr std::size_t MAX_CHANGED_AREAS = 32;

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

WindowFrontEnd::WindowFrontEnd() = default;

WindowFrontEnd::~WindowFrontEnd() { close(); }

bool WindowFrontEnd::open(std::string& error, Presenter presenter) {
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
  bool shown = false;  // the window has a surface or a renderer
  window_ = SDL_CreateWindow("Quillfin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) {
    // Never smaller than the text screen at its own size in the monitor's
    // shape: below it the scaling drops pixel columns of the letters (and
    // of the chart's, which is narrower).
    SDL_SetWindowMinimumSize(window_, TEXT_WIDTH, TEXT_WIDTH * 3 / 4);
    // The window's surface as the display keeps it in memory, not a texture
    // that SDL would make of it: each step of the program changes a few
    // rectangles of a picture scaled here anyway, and where there is no GPU
    // the texture brings in a software OpenGL of tens of megabytes and many
    // threads that redraws the whole window at every present. (The
    // environment's SDL_FRAMEBUFFER_ACCELERATION goes before this.)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const bool surface = presenter != Presenter::Renderer && SDL_GetWindowSurface(window_) != nullptr;
    if (!surface && presenter != Presenter::WindowSurface) {
      // No vertical sync: a present is to return at once, not at the next frame.
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    shown = surface || renderer_;
  }
  if (!shown) {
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
  palette_format_ = SDL_PIXELFORMAT_UNKNOWN;
  picture_ = {};
  drawable_w_ = drawable_h_ = 0;
  exposed_ = false;
  if (&front_end() == this) set_front_end(nullptr);
  if (was_open) SDL_Quit();
}

bool WindowFrontEnd::build_source(long long now) {
  const bool graphics_now = graphics().active;
  if (graphics_now != showing_graphics_) full_redraw_ = true;
  showing_graphics_ = graphics_now;
  if (graphics_now) {
    blinking_ = cursor_blinking_ = false;
    shown_text_.cells.invalidate();
    render_graphics_screen(graphics(), source_);
    const bool changed = changed_areas(source_, shown_graphics_, changed_);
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
  return update_text_screen(text, shown_text_, source_, changed_);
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
  const bool source_changed = build_source(now);
  sent_.clear();
  SDL_Surface* surface = renderer_ ? nullptr : SDL_GetWindowSurface(window_);
  int dw = 0, dh = 0;
  if (surface) {
    dw = surface->w;
    dh = surface->h;
  } else if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &dw, &dh) != 0) {
    full_redraw_ = true;  // drawn once the window can be drawn into again
    return;
  }
  const Rect r = picture_rect(dw, dh, source_.width);
  if (dw != drawable_w_ || dh != drawable_h_ || !(r == picture_)) full_redraw_ = true;
  drawable_w_ = dw;
  drawable_h_ = dh;
  picture_ = r;
  if (full_redraw_) {
    changed_.assign(1, Rect{0, 0, source_.width, source_.height});
  } else if (!source_changed && !exposed_) {
    return;
  } else if (changed_.size() > MAX_CHANGED_AREAS) {
    // Changes in many places at once go as the one rectangle around them.
    Rect around = changed_.front();
    for (const Rect& c : changed_) around = united(around, c);
    changed_.assign(1, around);
  }
  std::vector<Rect> areas;  // in the picture's pixels
  for (const Rect& c : changed_) {
    const Rect a = picture_area(c, source_.width, source_.height, r.w, r.h);
    if (a.w > 0 && a.h > 0) areas.push_back(a);
  }
  if (surface)
    show_on_surface(surface, areas);
  else
    show_by_renderer(areas);
}

void WindowFrontEnd::use_palette(Uint32 format) {
  if (format == palette_format_) return;
  SDL_PixelFormat* f = SDL_AllocFormat(format);
  for (int c = 0; c < 16; ++c) {
    const std::uint32_t argb = argb_of(c);
    palette_[static_cast<std::size_t>(c)] =
        f ? SDL_MapRGB(f, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb))
          : argb;
  }
  if (f) SDL_FreeFormat(f);
  palette_format_ = format;
}

void WindowFrontEnd::show_on_surface(SDL_Surface* surface, const std::vector<Rect>& areas) {
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    full_redraw_ = true;
    return;
  }
  // Pixels of four bytes are drawn in straight; others in the palette's
  // ARGB and then converted.
  const int bytes = surface->format->BytesPerPixel;
  const bool straight = bytes == 4 && surface->pitch % 4 == 0;
  use_palette(straight ? surface->format->format : Uint32{SDL_PIXELFORMAT_ARGB8888});
  const bool whole = full_redraw_ || exposed_;
  if (full_redraw_) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  const Rect& r = picture_;
  std::vector<SDL_Rect> rects;
  for (const Rect& a : areas) {
    // Within the window: in one below its minimum size the picture's middle shows.
    const int x0 = std::max(r.x + a.x, 0), y0 = std::max(r.y + a.y, 0);
    const int x1 = std::min(r.x + a.x + a.w, surface->w), y1 = std::min(r.y + a.y + a.h, surface->h);
    if (x1 <= x0 || y1 <= y0) continue;
    const Rect part{x0 - r.x, y0 - r.y, x1 - x0, y1 - y0};
    auto* at = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y0) * surface->pitch +
               static_cast<std::ptrdiff_t>(x0) * bytes;
    if (straight) {
      scale_area(source_, r.w, r.h, part, palette_, reinterpret_cast<std::uint32_t*>(at), surface->pitch / 4);
    } else {
      picture_pixels_.resize(static_cast<std::size_t>(part.w) * part.h);
      scale_area(source_, r.w, r.h, part, palette_, picture_pixels_.data(), part.w);
      SDL_ConvertPixels(part.w, part.h, SDL_PIXELFORMAT_ARGB8888, picture_pixels_.data(),
                        part.w * static_cast<int>(sizeof(std::uint32_t)), surface->format->format, at,
                        surface->pitch);
    }
    rects.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  int failed = 0;
  if (whole) {
    failed = SDL_UpdateWindowSurface(window_);
    sent_.assign(1, Rect{0, 0, surface->w, surface->h});
  } else if (!rects.empty()) {
    failed = SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    for (const SDL_Rect& s : rects) sent_.push_back({s.x, s.y, s.w, s.h});
  }
  full_redraw_ = false;
  exposed_ = failed != 0;  // sent again, whole, at the next present
}

void WindowFrontEnd::show_by_renderer(std::vector<Rect> areas) {
  const Rect& r = picture_;
  if (!texture_ || texture_w_ != r.w || texture_h_ != r.h) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, r.w, r.h);
    texture_w_ = texture_h_ = 0;
    if (!texture_) {
      full_redraw_ = true;
      return;
    }
    texture_w_ = r.w;
    texture_h_ = r.h;
    picture_pixels_.assign(static_cast<std::size_t>(r.w) * r.h, 0xFF000000u);
    areas.assign(1, Rect{0, 0, r.w, r.h});  // a new texture holds nothing yet
  }
  use_palette(SDL_PIXELFORMAT_ARGB8888);
  for (const Rect& a : areas) {
    std::uint32_t* at = &picture_pixels_[static_cast<std::size_t>(a.y) * r.w + static_cast<std::size_t>(a.x)];
    scale_area(source_, r.w, r.h, a, palette_, at, r.w);
    const SDL_Rect rect{a.x, a.y, a.w, a.h};
    SDL_UpdateTexture(texture_, &rect, at, r.w * static_cast<int>(sizeof(std::uint32_t)));
  }
  full_redraw_ = exposed_ = false;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  sent_.assign(1, Rect{0, 0, drawable_w_, drawable_h_});
}

bool WindowFrontEnd::read_frame(std::vector<std::uint32_t>& pixels, int& width, int& height) {
  if (!window_ || drawable_w_ <= 0) return false;
  if (!renderer_) {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)) return false;
    width = s->w;
    height = s->h;
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
    const bool ok = SDL_ConvertPixels(width, height, s->format->format, s->pixels, s->pitch,
                                      SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                      width * static_cast<int>(sizeof(std::uint32_t))) == 0;
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return ok;
  }
  if (!texture_) return false;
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
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const int dw = drawable_w_, dh = drawable_h_;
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
      // A new size is drawn whole; what the window lost is sent again.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        (e.window.event == SDL_WINDOWEVENT_EXPOSED ? exposed_ : full_redraw_) = true;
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

}  // namespace platform::window

int quillfin_window_run(int (*program)(void* context), void* context) {
  using namespace platform::window;
  std::string error;
  WindowFrontEnd window;
  if (!window.open(error)) {
    std::fprintf(stderr, "quillfin: %s\n", error.c_str());
    return 2;
  }
  platform::set_front_end(&window);
  int status = 0;
  try {
    status = program(context);
  } catch (const std::exception& e) {
    window.close();
    std::fprintf(stderr, "quillfin: %s\n", e.what());
    return 1;
  }
  window.close();
  return status;
}
