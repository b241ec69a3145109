// What the terminal shows of the PC: the text screen, the graphics screen
// while it is active, or the message that the terminal is too small, each
// frame drawn as what changed since the last one.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc.h"
#include "platform/terminal/pictures/graphics_view.h"
#include "platform/terminal/probe/terminal_caps.h"
#include "platform/terminal/text_screen/screen_renderer.h"

namespace platform::terminal {

class ScreenPresenter {
 public:
  void set_depth(ColourDepth depth) {
    if (depth != renderer_.depth()) renderer_.set_depth(depth);
  }
  ColourDepth depth() const { return renderer_.depth(); }

  // Below 80x25 only the size message shows, over the menus and the chart
  // alike: the screens would be drawn cut.
  static bool too_small(const TerminalCaps& caps) { return caps.rows < TEXT_ROWS || caps.cols < TEXT_COLS; }

  // Appends to out what turns the terminal (caps) into the PC's screen: the
  // graphics screen while it is active, else the text screen (video memory
  // and cursor); the size message instead of either where the terminal is
  // too small.
  void frame(const GraphicsScreen& graphics, const std::uint8_t* video, const CursorState& cursor,
             const TerminalCaps& caps, std::string& out);
  // The terminal's contents are unknown (resized, drawn over): the next
  // frame draws everything.
  void invalidate();
  // What the terminal can show has changed: a picture on it is drawn again.
  void caps_changed();

  bool showing_graphics() const { return showing_graphics_; }
  // Where the text screen stands, for mouse positions (the picture covers
  // the whole terminal).
  TextOrigin mouse_origin(const TerminalCaps& caps) const {
    return showing_graphics_ ? TextOrigin{} : text_screen_origin(caps.rows, caps.cols);
  }

 private:
  ScreenRenderer renderer_;
  GraphicsView graphics_view_;
  bool showing_graphics_ = false;
};

}  // namespace platform::terminal
