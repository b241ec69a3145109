#include "platform/terminal/presenter/screen_presenter.h"

#include "platform/terminal/escape/escape_writer.h"

namespace platform::terminal {

void ScreenPresenter::frame(const GraphicsScreen& graphics, const std::uint8_t* video,
                            const CursorState& cursor, const TerminalCaps& caps, std::string& out) {
  // Too small a terminal shows the size message over the chart as over the
  // menus; the chart comes back whole when it grows.
  if (graphics.active && !too_small(caps)) {
    if (!showing_graphics_) {
      showing_graphics_ = true;
      graphics_view_.invalidate();
      append_cursor_shown(false, out);
    }
    graphics_view_.render(graphics, caps, out);
    // The picture covers the text screen: it is drawn afresh when it returns.
    renderer_.invalidate();
    return;
  }
  if (showing_graphics_) {
    graphics_view_.leave(out);
    graphics_view_.invalidate();
  }
  showing_graphics_ = false;
  renderer_.render(video, cursor, caps.rows, caps.cols, out);
}

void ScreenPresenter::invalidate() {
  renderer_.invalidate();
  graphics_view_.invalidate();
}

void ScreenPresenter::caps_changed() {
  if (showing_graphics_) graphics_view_.invalidate();
}

}  // namespace platform::terminal
