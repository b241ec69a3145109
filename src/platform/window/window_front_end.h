// The PC's screen, keyboard, mouse and speaker in a desktop window of its
// own (SDL2): the text screen in the VGA's 9x16 font and the graphics screen
// in its own pixels, at a PC monitor's 4:3 shape; keys as the DOS key stream,
// mouse motion in mickeys. Closing the window ends the program as closing its
// terminal does: the shutdown hooks run first.
#pragma once

#include <SDL.h>
#include <signal.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "platform/window/speaker.h"
#include "platform/window/vga_picture.h"

namespace platform::window {

// How the picture reaches the window. The window's surface: the changed
// rectangles are scaled into the pixels the display is sent and only they
// are sent (X11 and SDL's offscreen driver have such a surface in memory).
// A renderer: the picture in a texture, updated where it changed, and the
// whole window drawn from it at every present (where the display has no
// such surface, as Wayland in SDL 2).
enum class Presenter { Chosen, WindowSurface, Renderer };

class WindowFrontEnd : public FrontEnd {
 public:
  WindowFrontEnd();
  ~WindowFrontEnd() override;
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  // Opens the window; false, with a message for the user in error, when SDL
  // cannot open one. The presenter is the window's surface where the display
  // gives one, a renderer otherwise (tests and benchmarks may ask for one).
  bool open(std::string& error, Presenter presenter = Presenter::Chosen);
  Presenter presenter() const { return renderer_ ? Presenter::Renderer : Presenter::WindowSurface; }
  void close();

  void present() override;
  void poll(int timeout_ms) override;
  void beep(int frequency, int duration_ms) override;
  bool has_mouse() const override { return true; }
  int video_mode() const override { return 3; }
  void sleep_ms(int ms) override;

  // The window's pixels as last presented, 0xAARRGGBB, row major.
  bool read_frame(std::vector<std::uint32_t>& pixels, int& width, int& height);
  // Where the picture stands in the window's pixels.
  Rect picture() const { return picture_; }
  // What the last present sent to the display, in the window's pixels:
  // nothing when nothing changed, all of it where a renderer draws.
  const std::vector<Rect>& sent() const { return sent_; }
  void toggle_full_screen();
  void invalidate() { full_redraw_ = true; }  // the next present draws the whole picture again
  SDL_Window* sdl_window() const { return window_; }

  // Called when the program waits for input and none is there, before the
  // window sleeps (tests drive the program from here).
  std::function<void()> on_idle;
  // What closing the window does once the shutdown hooks ran; by default the
  // program ends with status 0.
  std::function<void()> on_close;

 private:
  bool handle(const SDL_Event& e);  // true when input reached the machine
  bool pump(int wait_ms);           // waits up to wait_ms (-1 for ever) for an event
  void window_closed();
  // Brings the source picture up to date; false when nothing changed,
  // otherwise the parts of it that did are in changed_.
  bool build_source(long long now);
  void use_palette(Uint32 format);  // palette_ in that pixel format
  // The changed parts of the picture, in its own pixels, brought to the window.
  void show_on_surface(SDL_Surface* surface, const std::vector<Rect>& areas);
  void show_by_renderer(std::vector<Rect> areas);
  int next_blink_wait(long long now) const;
  void push_mouse_motion(int xrel, int yrel);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_w_ = 0, texture_h_ = 0;
  Speaker speaker_;
  IndexImage source_;
  IndexImage shown_graphics_;  // the graphics screen as last shown
  ShownText shown_text_;
  bool showing_graphics_ = false;
  std::vector<Rect> changed_;  // of the source, at the last build_source
  // The picture in the palette's colours where it is not drawn straight
  // into the window's surface (a renderer's texture, a surface of another
  // pixel format).
  std::vector<std::uint32_t> picture_pixels_;
  std::array<std::uint32_t, 16> palette_{};  // in the pixel format drawn into
  Uint32 palette_format_ = SDL_PIXELFORMAT_UNKNOWN;
  Rect picture_;
  int drawable_w_ = 0, drawable_h_ = 0;
  std::vector<Rect> sent_;
  bool full_redraw_ = true;  // the whole picture is drawn again
  bool exposed_ = false;     // the window lost what it showed: it is sent whole again
  bool blinking_ = false;        // blinking cells are on screen
  bool cursor_blinking_ = false;  // so is the text cursor
  bool drop_text_ = false;       // the key just pressed was the table's: its text is not a key
  long long last_present_ms_ = 0;
  long long started_ms_ = 0;
  // The mouse's position in the driver's virtual pixels, moved by the
  // relative motion the window reports; the remainders keep slow motion.
  int mouse_x_ = 0, mouse_y_ = 0;
  double mouse_rest_x_ = 0, mouse_rest_y_ = 0;
  std::uint16_t buttons_ = 0;
  // The signals made SDL's quit, and what they did before.
  struct sigaction old_actions_[NSIG] {};
  bool signals_set_[NSIG] = {};
};

}  // namespace platform::window
